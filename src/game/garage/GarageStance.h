// GarageStance: stands a showroom car at the ride height its wheel colliders would give it in play,
// so the suspension and tyre sliders visibly lift and lower the car on the stand.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <array>

namespace engine {
class Object;
class WheelCollider;
}  // namespace engine

namespace game {

// A showroom car has no physics to settle it: the body rises by what a longer suspension and a
// bigger wheel collider add under each axle, and each wheel model's hub sits at its collider's
// radius above the ground, as a hub does in play.
class GarageStance : public engine::Component {
public:
    // Scene data.
    engine::Object* body = nullptr;                        // the body model, moved up and down
    std::array<engine::Object*, 4> wheels{};               // wheel models FL, FR, RL, RR
    std::array<engine::WheelCollider*, 4> colliders{};     // the wheel colliders the garage sets
    float designedSuspension = 0.25f;  // the car's own suspension distance, m (data/cars.json)
    float designedRadius = 0.34f;      // the car's own wheel radius, m

    // Before the first frame: the built positions are the designed stance.
    void start() override;
    // Every frame: places body and wheels from the colliders.
    void update() override;

private:
    bool started_ = false;
    glm::vec3 bodyRest_{0.0f};
    std::array<glm::vec3, 4> wheelRest_{};
};

}  // namespace game
