// CourseDriveSupport: drives a real car over a registered course headlessly, steering toward the
// center-line, and records what it touched (tests and measurements of the levels).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/Courses.h"
#include "game/settings/CarTable.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSettings.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace course_test {

// Sits on the car and notes every trigger it enters and every solid "fail" body it hits.
class TouchLog : public engine::Component {
public:
    std::map<std::string, int> entersByTag;
    std::vector<std::string> names;
    std::string failedOn;
    double finishTime = -1.0;

    void onTriggerEnter(engine::Collider& other) override {
        engine::Object& o = other.object();
        ++entersByTag[o.tag()];
        names.push_back(o.name());
        if (o.compareTag("Finish") && finishTime < 0.0) {
            finishTime = time().time();
        }
        if (o.compareTag("fail") && failedOn.empty()) {
            failedOn = o.path();
        }
    }
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.object().compareTag("fail") && failedOn.empty()) {
            failedOn = c.object().path();
        }
    }
};

struct DriveResult {
    bool finished = false;
    double seconds = 0.0;    // from release to the finish trigger (or to giving up), game time
    std::string failedOn;    // path of the first "fail" object touched
    float topSpeed = 0.0f;   // m/s
    float furthest = 0.0f;   // m along the path
    std::map<std::string, int> entersByTag;
};

// A line-following driver: aims at a point on the center-line ahead and slows for the curves it
// sees coming, as a careful player would. It makes no use of nitro.
class CourseDrive {
public:
    CourseDrive(int level, int car, const std::string& name = "Car #1") {
        game::registerCourses(engine_);
        const auto& settings = game::levelSettings();
        const std::string course = settings.Levels[static_cast<std::size_t>(level - 1)];
        const auto cars = game::loadCarTable();
        carSettings_ = cars.at(static_cast<std::size_t>(car - 1));
        engine_.scenes().registerScene(0, "drive", [=, this](engine::Scene& s) {
            engine::Object* root = engine_.resources().instantiate(course, s);
            if (root == nullptr) {
                return;
            }
            track_ = root->get<game::CourseTrack>();
            engine::Object* start = root->findChild("Items/Start");
            parts_ = vehicle::buildCar(s, carSettings_, name);
            parts_.root->setTag("Player");
            parts_.root->transform().setPosition(start->transform().position());
            parts_.root->transform().setRotation(start->transform().rotation());
            parts_.controller->inputSource = vehicle::InputSource::Script;
            log_ = &parts_.root->add<TouchLog>();
        });
        engine_.scenes().loadSceneNow(0);
    }

    bool ready() const { return track_ != nullptr && log_ != nullptr; }
    engine::Engine& engine() { return engine_; }
    const game::CourseTrack& track() const { return *track_; }
    vehicle::CarController& car() { return *parts_.controller; }

    DriveResult run(double limitSeconds) {
        DriveResult r;
        // Let the car settle on its wheels before it goes, as it does behind the countdown.
        for (int i = 0; i < 50; ++i) {
            engine_.frame(engine::Time::kFixedStep);
        }
        const double t0 = engine_.time().time();
        float hint = track_->startDistance();
        const int steps = static_cast<int>(limitSeconds / engine::Time::kFixedStep);
        for (int i = 0; i < steps; ++i) {
            car().setInputs(inputs(hint));
            engine_.frame(engine::Time::kFixedStep);
            r.topSpeed = std::max(r.topSpeed, car().speed());
            r.furthest = std::max(r.furthest, hint);
            if (std::getenv("COURSE_TRACE") && i % 25 == 0) {
                const glm::vec3 p = parts_.root->transform().position();
                const game::CenterSample c = track_->path().at(hint);
                std::printf("t %.1f d %.1f pos %.1f %.1f %.1f road y %.2f lateral %.2f v %.1f wheels %d\n", i * 0.02, hint,
                            p.x, p.y, p.z, c.position.y, glm::dot(p - c.position, c.right), car().speed(),
                            car().wheelsOnGround());
            }
            if (log_->finishTime >= 0.0 || !log_->failedOn.empty()) {
                break;
            }
        }
        r.finished = log_->finishTime >= 0.0;
        r.seconds = (r.finished ? log_->finishTime : engine_.time().time()) - t0;
        r.failedOn = log_->failedOn;
        r.entersByTag = log_->entersByTag;
        return r;
    }

private:
    vehicle::DriveInputs inputs(float& hint) {
        const game::CoursePath& path = track_->path();
        const glm::vec3 pos = parts_.root->transform().position();
        const glm::quat rot = parts_.root->transform().rotation();
        hint = path.nearestDistance(pos, hint);
        const float v = car().forwardSpeed();
        const float ahead = std::clamp(8.0f + 0.5f * v, 10.0f, 32.0f);
        const glm::vec3 local = glm::inverse(rot) * (path.at(hint + ahead).position - pos);
        const float angle = std::atan2(local.x, -local.z);
        const float share = std::clamp(v / carSettings_.topSpeed, 0.0f, 1.0f);
        const float lock = glm::radians(carSettings_.steeringAngle +
                                        (carSettings_.highSpeedSteeringAngle - carSettings_.steeringAngle) * share);

        // The fastest speed from which every curve in the next 150 m can still be taken.
        float target = carSettings_.topSpeed + 10.0f;
        for (float s = 0.0f; s <= 150.0f; s += 5.0f) {
            const float k = std::abs(path.at(hint + s).curvature);
            if (k > 1e-4f) {
                const float vmax = std::sqrt(kLateralPerGrip * carSettings_.grip / k);
                target = std::min(target, std::sqrt(vmax * vmax + 2.0f * kBraking * s));
            }
        }
        vehicle::DriveInputs in;
        in.steering = car().wheelsOnGround() == 0 ? 0.0f : std::clamp(angle / lock, -1.0f, 1.0f);
        in.throttle = v < target ? 1.0f : 0.0f;
        in.brake = v > target + 2.0f ? 1.0f : 0.0f;
        return in;
    }

    static constexpr float kLateralPerGrip = 7.0f;  // m/s² per unit of tyre grip it dares in a curve
    static constexpr float kBraking = 6.0f;  // m/s², its planned deceleration

    engine::Engine engine_;
    vehicle::CarSettings carSettings_;
    vehicle::CarParts parts_;
    game::CourseTrack* track_ = nullptr;
    TouchLog* log_ = nullptr;
};

}  // namespace course_test
