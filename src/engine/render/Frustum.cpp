/*
 * Extracts six inward-facing planes from a matrix once, then tests spheres by signed distance to
 * them.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes columns first, so each vector gathers one row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip x >= -w means dot(r3 + r0, point) >= 0.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 1e-12f) {
            p /= len;
        }
    }
}

bool Frustum::intersectsSphere(const glm::vec3& c, float radius) const {
    for (const glm::vec4& p : planes_) {
        // Comparable with radius only because the planes were normalised; a sphere just touching
        // from outside is kept.
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
