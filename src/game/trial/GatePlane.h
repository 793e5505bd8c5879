// GatePlane: a finish or checkpoint gate as a plane the car's center passes, bounded by the gate's opening.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace game::trial {

struct GatePlane {
    glm::vec3 center{0.0f};                          // world position of the gate's base, m
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};      // the gate's world rotation; its local z is the plane's normal
    glm::vec2 halfOpening{1.0e6f, 1.0e6f};           // m either side (x) and above/below (y) that still count

    // Where in a step from `before` to `after` the car's center went through the gate: a fraction
    // 0..1 of the step, or nothing when it did not pass (or passed beside the opening).
    std::optional<float> crossing(const glm::vec3& before, const glm::vec3& after) const;
};

}  // namespace game::trial
