/*
 * Normalises the object's forward axis, or points straight down when its length is near zero.
 */
#include "engine/render/Light.h"

#include "engine/core/Object.h"

namespace engine {

glm::vec3 Light::direction() const {
    const glm::vec3 f = transform().forward();
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace engine
