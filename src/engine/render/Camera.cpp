/*
 * Builds the view and projection matrices from a camera's pose and lens fields, and picks the one
 * camera to draw through.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

glm::mat4 Camera::viewMatrix() const {
    // The world matrix may carry scale from a parent; the view only wants the pose.
    const glm::vec3 eye = transform().position();
    const glm::quat rot = transform().rotation();
    // The inverse of translate * rotate: the eye moves to the origin first, then the conjugate
    // undoes the turn, which needs a unit quaternion.
    return glm::mat4_cast(glm::conjugate(rot)) * glm::translate(glm::mat4(1.0f), -eye);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 170.0f);
    const float n = nearClip > 1e-4f ? nearClip : 1e-4f;
    // A far plane not beyond the near one is replaced: n = 0.3 and farClip = 0.2 give f = 300.
    const float f = farClip > n * 1.001f ? farClip : n * 1000.0f;
    const float a = aspect > 1e-4f ? aspect : 1.0f;
    return glm::perspective(glm::radians(fov), a, n, f);
}

Camera* Camera::pickActive(const std::vector<Camera*>& cameras) {
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        if (best == nullptr || c->depth > best->depth ||
            (c->depth == best->depth && c->creationIndex() > best->creationIndex())) {
            best = c;
        }
    }
    return best;
}

}  // namespace engine
