// ShadowScissor: the part of the shadow map a frame's view can read, so the shadow pass clears
// and draws only that rectangle and skips casters outside it.
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace engine {

// A rectangle of shadow-map texels, lower left corner first; empty when width or height is 0.
struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The 8 corners of the view seen through `invViewProj` (near plane first), its far side pulled in
// to `depth` along `forward` from `eye` where that is nearer than the far plane.
std::array<glm::vec3, 8> viewCornersUpTo(const glm::mat4& invViewProj, const glm::vec3& eye, const glm::vec3& forward,
                                         float depth);

// The texels of a `mapSize` square map seen through `lightViewProj` that cover `corners`, grown by
// `margin` texels on every side and clipped to the map.
TexelRect shadowTexelRect(const std::array<glm::vec3, 8>& corners, const glm::mat4& lightViewProj, int mapSize,
                          int margin);

// A matrix that maps the light's clip space so `rect` fills -1..1 in x and y (depth unchanged):
// a Frustum of it times the light's view-projection holds what can land in the rectangle.
glm::mat4 cropToRect(const TexelRect& rect, int mapSize);

}  // namespace engine
