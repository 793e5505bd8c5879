/*
 * Sweeps a sphere from the car to the wanted camera place and remembers in reach_ how far out the
 * camera may sit, so each call starts from the last one's distance.
 */
#include "vehicle/CameraSightLine.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

glm::vec3 CameraSightLine::place(engine::PhysicsWorld& world, const engine::Rigidbody* ignore, const glm::vec3& lookAt,
                                 const glm::vec3& wanted, float dt) {
    const glm::vec3 toCamera = wanted - lookAt;
    const float length = glm::length(toCamera);
    if (length < 1e-3f) {
        reach_ = length;
        return wanted;
    }
    engine::RaycastFilter filter;
    filter.ignore = ignore;
    float allowed = length;
    // The sweep runs `clearance` past the wanted place: at length 6 a wall at 6.2 still gives 5.9.
    if (const auto hit = world.sphereCast(lookAt, radius, toCamera, length + clearance, filter)) {
        allowed = std::max(hit->distance - clearance, 0.0f);
    }
    if (reach_ < 0.0f || allowed <= reach_) {
        reach_ = allowed;  // in at once: a lens inside a wall shows nothing of the car
    } else {
        // At 4 per second and 1/60 s, about 6 % of the gap closes.
        const float share = 1.0f - std::exp(-easeOut * std::max(dt, 0.0f));
        reach_ = std::min(allowed, reach_ + (allowed - reach_) * share);
    }
    return lookAt + toCamera / length * reach_;
}

}  // namespace vehicle
