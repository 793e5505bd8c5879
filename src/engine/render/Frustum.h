// Frustum: the six planes of a view-projection matrix, to skip meshes that cannot be seen.
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace engine {

class Frustum {
public:
    // The planes of clip space -w..w on every axis (OpenGL depth) seen through `viewProj`.
    explicit Frustum(const glm::mat4& viewProj);

    // False only when the sphere lies wholly outside one plane (it may still be culled-in when
    // it sits near a corner: conservative, never wrong the other way).
    bool intersectsSphere(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_{};  // xyz normal (pointing in), w distance; normalised
};

}  // namespace engine
