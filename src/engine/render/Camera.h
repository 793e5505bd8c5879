// Camera: a perspective view from its object (looking along -Z); the renderer draws through the
// enabled camera on an active object with the highest depth.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees, clamped to 1..170 when drawn
    float nearClip = 0.3f;      // m, > 0
    float farClip = 1500.0f;    // m, > nearClip
    int depth = 0;              // among several drawable cameras the highest wins; ties: the latest made

    glm::mat4 viewMatrix() const;
    // `aspect`: width / height of the picture.
    glm::mat4 projectionMatrix(float aspect) const;

    // The camera to draw through among `cameras`, or nullptr.
    static Camera* pickActive(const std::vector<Camera*>& cameras);
};

}  // namespace engine
