/*
 * Derives the rect's screen geometry from the object's transform on each call, with nothing
 * cached. worldCorners does the scaling and turning; center, normalizedPoint and contains index
 * into its result, so they depend on its corner order.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

glm::vec2 RectTransform::position() const { return glm::vec2(transform().position()); }

glm::vec2 RectTransform::scale() const { return glm::vec2(transform().lossyScale()); }

glm::vec2 RectTransform::scaledSize() const { return glm::abs(size * scale()); }

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
    const glm::vec2 s = scale();
    // Edges are offsets from the pivot: size.x 100, pivot.x 0.5 and scale 2 give left -100 and
    // right 100.
    const float left = -pivot.x * size.x * s.x;
    const float right = (1.0f - pivot.x) * size.x * s.x;
    const float bottom = -pivot.y * size.y * s.y;
    const float top = (1.0f - pivot.y) * size.y * s.y;
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    auto place = [&](float x, float y) { return glm::vec2(origin + rotation * glm::vec3(x, y, 0.0f)); };
    return {place(left, bottom), place(left, top), place(right, top), place(right, bottom)};
}

glm::vec2 RectTransform::center() const {
    const auto c = worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

namespace {
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

glm::vec2 RectTransform::normalizedPoint(glm::vec2 point) const {
    // The turned rect is a parallelogram: solve point = BL + u·(BR − BL) + v·(TL − BL).
    const auto c = worldCorners();
    const glm::vec2 ex = c[3] - c[0];
    const glm::vec2 ey = c[1] - c[0];
    const float det = cross(ex, ey);
    if (det == 0.0f || !std::isfinite(det)) {
        return glm::vec2(0.0f);
    }
    const glm::vec2 d = point - c[0];
    // Cramer's rule: with ex (200,0), ey (0,80) and d (50,60), det is 16000, u is 4000/16000 =
    // 0.25 and v is 12000/16000 = 0.75.
    return {cross(d, ey) / det, cross(ex, d) / det};
}

bool RectTransform::contains(glm::vec2 point) const {
    const auto c = worldCorners();
    // Needed because normalizedPoint answers (0,0) for a zero area, which the inclusive test below
    // would accept for every point.
    if (cross(c[3] - c[0], c[1] - c[0]) == 0.0f) {
        return false;
    }
    const glm::vec2 uv = normalizedPoint(point);
    return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
}

}  // namespace engine
