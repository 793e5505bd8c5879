/*
 * Turns each wheel's contact points into strips. The first grounded step of a skid only records a
 * start point; later steps lay a strip once the wheel is far enough from it, and that strip's end
 * starts the next one.
 */
#include "game/level/SkidMarks.h"

#include "engine/core/Object.h"
#include "engine/physics/WheelCollider.h"
#include "game/level/SkidMarkPool.h"
#include "game/level/SkidSound.h"
#include "vehicle/CarController.h"

#include <glm/glm.hpp>

namespace game {

void SkidMarks::awake() {
    car_ = object().get<vehicle::CarController>();
    skid_ = object().get<SkidSound>();
}

void SkidMarks::fixedUpdate() {
    if (pool == nullptr || car_ == nullptr || skid_ == nullptr) {
        return;
    }
    const bool skidding = skid_->skidding();
    for (std::size_t k = 0; k < car_->wheels.size(); ++k) {
        const engine::WheelCollider* wheel = car_->wheels[k];
        if (!skidding || wheel == nullptr || !wheel->isGrounded()) {
            // Dropping the start point here keeps a later skid from being joined to this one
            // across the gap.
            laying_[k] = false;
            continue;
        }
        const glm::vec3 at = wheel->contactPoint();
        if (!laying_[k]) {
            laying_[k] = true;
            last_[k] = at;
            continue;
        }
        if (glm::distance(at, last_[k]) >= kStripLength) {
            pool->lay(last_[k], at, wheel->contactNormal());
            last_[k] = at;
        }
    }
}

void SkidMarks::onDisable() { laying_.fill(false); }

}  // namespace game
