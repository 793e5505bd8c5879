/*
 * Fits the UI box into a window and maps window points back.
 */
#include "engine/render/UiViewport.h"

#include <algorithm>

namespace engine {

UiViewport UiViewport::fit(int windowWidth, int windowHeight, float uiWidth, float uiHeight, float share) {
    UiViewport v;
    v.windowSize = glm::ivec2(std::max(1, windowWidth), std::max(1, windowHeight));
    const float w = static_cast<float>(v.windowSize.x), h = static_cast<float>(v.windowSize.y);
    uiWidth = std::max(1.0f, uiWidth);
    uiHeight = std::max(1.0f, uiHeight);
    // NaN fails this test too and counts as 1.
    share = share > 0.0f ? std::min(share, 1.0f) : 1.0f;
    v.clipped = share < 1.0f;
    v.scale = std::min(w / uiWidth, h / uiHeight) * share;
    v.offset = glm::vec2((w - uiWidth * v.scale) * 0.5f, (h - uiHeight * v.scale) * 0.5f);
    return v;
}

glm::vec2 UiViewport::windowToUi(const glm::vec2& p) const {
    // In a 1600x720 window the scale is 1 and the offset (160, 0), so (160, 720) maps to (0, 0).
    const glm::vec2 bottomLeft(p.x, static_cast<float>(windowSize.y) - p.y);
    return (bottomLeft - offset) / scale;
}

}  // namespace engine
