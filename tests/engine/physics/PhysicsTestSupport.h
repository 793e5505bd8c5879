// PhysicsTestSupport: a one-scene engine for physics scenarios and a component that records contacts.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// Builds one scene and runs it one fixed step (0.02 s) per frame.
class PhysicsScene {
public:
    // The scene is loaded before the constructor returns, so pointers that the build callback
    // stores in the caller's variables can be used right after it.
    explicit PhysicsScene(std::function<void(engine::Scene&)> build) {
        engine_.scenes().registerScene(0, "physics", std::move(build));
        engine_.scenes().loadSceneNow(0);
    }
    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return *engine_.activeScene(); }
    engine::PhysicsWorld& world() { return scene().system<engine::PhysicsWorld>(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Passing exactly one fixed step as the frame time makes one frame one physics step,
            // so tests can count steps.
            engine_.frame(engine::Time::kFixedStep);
        }
    }
    // Adding 0.5 rounds to the nearest step. Without it, a quotient such as 39.9999 for 0.8 s
    // would be cut to 39 steps.
    void seconds(double s) { steps(static_cast<int>(s / engine::Time::kFixedStep + 0.5)); }

private:
    engine::Engine engine_;
};

// Adds no Rigidbody, which is what makes the box static. As a trigger it reports overlaps instead
// of blocking.
inline engine::Object& staticBox(engine::Scene& s, const std::string& name, const glm::vec3& position,
                                 const glm::vec3& size, bool trigger = false) {
    engine::Object& o = s.createObject(name);
    o.transform().setPosition(position);
    auto& box = o.add<engine::BoxCollider>(size);
    box.setTrigger(trigger);
    return o;
}

inline engine::Object& ball(engine::Scene& s, const std::string& name, const glm::vec3& position, float radius = 0.5f,
                            float mass = 1.0f) {
    engine::Object& o = s.createObject(name);
    o.transform().setPosition(position);
    o.add<engine::SphereCollider>(radius);
    o.add<engine::Rigidbody>(mass);
    return o;
}

// A dynamic box of `size` m and `mass` kg at `position`.
inline engine::Object& dynamicBox(engine::Scene& s, const std::string& name, const glm::vec3& position,
                                  const glm::vec3& size, float mass) {
    engine::Object& o = s.createObject(name);
    o.transform().setPosition(position);
    o.add<engine::BoxCollider>(size);
    o.add<engine::Rigidbody>(mass);
    return o;
}

// Counts every contact hook and keeps a line per event ("enter Ball", "exit Ball", "hit Floor").
class ContactRecorder : public engine::Component {
public:
    int enters = 0;
    int stays = 0;
    int exits = 0;
    int collisions = 0;
    int collisionStays = 0;
    std::vector<std::string> events;
    // Copies of the latest collision and stay, kept so that a test can look at them after the step
    // is over. Until the matching hook has run they hold only their default values.
    engine::Collision lastCollision;
    engine::Collision lastStay;

    void onTriggerEnter(engine::Collider& other) override {
        ++enters;
        // Names the object that owns the body and not the one holding the collider: a child "Nose"
        // of a "Car" body is logged as "enter Car".
        events.push_back("enter " + other.bodyObject().name());
    }
    // Counted but not logged, so that event lists stay short and can be compared exactly, however
    // many steps an overlap lasts.
    void onTriggerStay(engine::Collider& /*other*/) override { ++stays; }
    void onTriggerExit(engine::Collider& other) override {
        ++exits;
        events.push_back("exit " + other.bodyObject().name());
    }
    void onCollisionEnter(const engine::Collision& collision) override {
        ++collisions;
        lastCollision = collision;
        events.push_back("hit " + collision.object().name());
    }
    void onCollisionStay(const engine::Collision& collision) override {
        ++collisionStays;
        lastStay = collision;
    }
};

}  // namespace physics_test
