/*
 * Records the built positions once in start, then sets body and wheels each frame as offsets from
 * them, so the lift never accumulates.
 */
#include "game/garage/GarageStance.h"

#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"

namespace game {

void GarageStance::start() {
    if (body != nullptr) {
        bodyRest_ = body->transform().localPosition();
    }
    for (std::size_t w = 0; w < wheels.size(); ++w) {
        if (wheels[w] != nullptr) {
            wheelRest_[w] = wheels[w]->transform().localPosition();
        }
    }
    started_ = true;
}

void GarageStance::update() {
    if (!started_) {
        return;
    }
    float lift = 0.0f;
    int counted = 0;
    for (std::size_t w = 0; w < wheels.size(); ++w) {
        const engine::WheelCollider* c = colliders[w];
        if (c == nullptr) {
            continue;
        }
        const float radiusGain = c->radius() - designedRadius;
        // A collider with suspension 0.35 and radius 0.40, against designs of 0.25 and 0.34, adds
        // 0.10 + 0.06 = 0.16 m; its wheel rises by the 0.06 alone.
        lift += c->suspensionDistance() - designedSuspension + radiusGain;
        ++counted;
        if (wheels[w] != nullptr) {
            wheels[w]->transform().setLocalPosition(wheelRest_[w] + glm::vec3(0.0f, radiusGain, 0.0f));
        }
    }
    if (body != nullptr && counted > 0) {
        // The body takes the mean over the colliders present; with none it stays put and nothing
        // is divided by zero.
        body->transform().setLocalPosition(bodyRest_ + glm::vec3(0.0f, lift / static_cast<float>(counted), 0.0f));
    }
}

}  // namespace game
