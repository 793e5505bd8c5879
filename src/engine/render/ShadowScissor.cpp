/*
 * Narrows a shadow map to what the camera can see, in three steps that hand their results on. The
 * view's corners are found in world space, projected by the light's matrix and bounded in texels,
 * and that rectangle becomes a crop matrix. The last two steps need the same map size.
 */
#include "engine/render/ShadowScissor.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::array<glm::vec3, 8> viewCornersUpTo(const glm::mat4& invViewProj, const glm::vec3& eye, const glm::vec3& forward,
                                         float depth) {
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 ndc((i & 1) != 0 ? 1.0f : -1.0f, (i & 2) != 0 ? 1.0f : -1.0f);
        const glm::vec4 n = invViewProj * glm::vec4(ndc, -1.0f, 1.0f);
        const glm::vec4 f = invViewProj * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 nearCorner = glm::vec3(n) / n.w;
        const glm::vec3 farCorner = glm::vec3(f) / f.w;
        // Depth grows linearly along each edge of the view, for a perspective and a parallel one.
        const float nearDepth = glm::dot(nearCorner - eye, forward);
        const float farDepth = glm::dot(farCorner - eye, forward);
        // Near depth 1, far depth 101 and a limit of 51 give t = 0.5, the middle of the edge. An
        // edge that gains no depth along `forward` keeps its full length.
        const float t = farDepth > nearDepth ? std::clamp((depth - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
        corners[static_cast<std::size_t>(i)] = nearCorner;
        corners[static_cast<std::size_t>(i) + 4] = nearCorner + (farCorner - nearCorner) * t;
    }
    return corners;
}

TexelRect shadowTexelRect(const std::array<glm::vec3, 8>& corners, const glm::mat4& lightViewProj, int mapSize,
                          int margin) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : corners) {
        const glm::vec4 clip = lightViewProj * glm::vec4(corner, 1.0f);
        const glm::vec2 texel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
        lo = glm::min(lo, texel);
        hi = glm::max(hi, texel);
    }
    const auto clipToMap = [mapSize](float v) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(mapSize)));
    };
    // Bounds round outward before the margin: 10.3..20.2 with margin 2 becomes 8..23. A box wholly
    // off the map clamps to the same edge twice, so its size is 0.
    const int x0 = clipToMap(std::floor(lo.x) - static_cast<float>(margin));
    const int y0 = clipToMap(std::floor(lo.y) - static_cast<float>(margin));
    const int x1 = clipToMap(std::ceil(hi.x) + static_cast<float>(margin));
    const int y1 = clipToMap(std::ceil(hi.y) + static_cast<float>(margin));
    return TexelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::mat4 cropToRect(const TexelRect& rect, int mapSize) {
    const float size = static_cast<float>(mapSize);
    const glm::vec2 lo = glm::vec2(rect.x, rect.y) / size * 2.0f - 1.0f;
    const glm::vec2 hi = glm::vec2(rect.x + rect.width, rect.y + rect.height) / size * 2.0f - 1.0f;
    // An empty rectangle has no extent; this minimum keeps the divisions below finite.
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));
    glm::mat4 crop(1.0f);
    // For the right half of a map, lo.x = 0 and hi.x = 1 give scale 2 and offset -1.
    crop[0][0] = 2.0f / extent.x;
    crop[1][1] = 2.0f / extent.y;
    crop[3][0] = -(hi.x + lo.x) / extent.x;
    crop[3][1] = -(hi.y + lo.y) / extent.y;
    return crop;
}

}  // namespace engine
