// VehicleTestSupport: scenario scenes for the vehicle tests: a floor or a track, one car built from
// data/cars.json, and fixed steps run one per frame.
#pragma once

#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vehicle_test {

inline const std::vector<vehicle::CarSettings>& cars() {
    static const std::vector<vehicle::CarSettings> all = vehicle::loadCarSettings(SKYRAMP_TEST_DIR "/../data/cars.json");
    return all;
}

// A static box, its top face at `top` when unturned.
inline engine::Object& slab(engine::Scene& s, const std::string& name, const glm::vec3& center, const glm::vec3& size,
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    engine::Object& o = s.createObject(name);
    o.transform().setPosition(center);
    o.transform().setRotation(rotation);
    o.add<engine::BoxCollider>(size);
    return o;
}

// A 40 m wide floor from z = +100 to z = -2300, its top at y = 0.
inline void flatFloor(engine::Scene& s) { slab(s, "Floor", {0, -0.5f, -1100}, {40, 1, 2400}); }

class CarScenario {
public:
    // `extra` adds the rest of the scene (ramps, triggers, a camera) after the car is built.
    CarScenario(const vehicle::CarSettings& settings, std::function<void(engine::Scene&)> ground,
                std::function<void(engine::Scene&, vehicle::CarParts&)> extra = {},
                const glm::vec3& start = glm::vec3(0.0f)) {
        engine_.scenes().registerScene(0, "vehicle", [=, this](engine::Scene& s) {
            ground(s);
            parts_ = vehicle::buildCar(s, settings, "Car");
            parts_.root->transform().setPosition(start);
            parts_.controller->inputSource = vehicle::InputSource::Script;
            if (extra) {
                extra(s, parts_);
            }
        });
        engine_.scenes().loadSceneNow(0);
    }

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *engine_.activeScene(); }
    vehicle::CarController& car() { return *parts_.controller; }
    engine::Object& root() { return *parts_.root; }
    vehicle::CarParts& parts() { return parts_; }

    void drive(const vehicle::DriveInputs& inputs) { car().setInputs(inputs); }
    void steps(int n, const std::function<void()>& eachStep = {}) {
        for (int i = 0; i < n; ++i) {
            engine_.frame(engine::Time::kFixedStep);
            if (eachStep) {
                eachStep();
            }
        }
    }
    void seconds(double s, const std::function<void()>& eachStep = {}) {
        steps(static_cast<int>(s / engine::Time::kFixedStep + 0.5), eachStep);
    }
    // Lets the car come to rest on its wheels.
    void settle(double s = 1.5) {
        drive({});
        seconds(s);
    }

private:
    engine::Engine engine_;
    vehicle::CarParts parts_;
};

}  // namespace vehicle_test
