#include "game/trial/GatePlane.h"

#include <cmath>

namespace game::trial {

std::optional<float> GatePlane::crossing(const glm::vec3& before, const glm::vec3& after) const {
    const glm::quat toLocal = glm::inverse(rotation);
    const glm::vec3 a = toLocal * (before - center);
    const glm::vec3 b = toLocal * (after - center);
    // Either way through counts: the gate does not know which way the course runs.
    const bool passed = (a.z > 0.0f && b.z <= 0.0f) || (a.z < 0.0f && b.z >= 0.0f);
    if (!passed) {
        return std::nullopt;
    }
    const float f = a.z / (a.z - b.z);
    const glm::vec3 at = a + f * (b - a);
    if (std::abs(at.x) > halfOpening.x || std::abs(at.y) > halfOpening.y) {
        return std::nullopt;
    }
    return f;
}

}  // namespace game::trial
