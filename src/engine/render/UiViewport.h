// UiViewport: where the fixed 1280×720 UI space sits in a window of any size (a uniform scale,
// centered) and the mapping of window pixels into UI pixels.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct UiViewport {
    static constexpr float kUiWidth = 1280.0f;   // UI pixels
    static constexpr float kUiHeight = 720.0f;   // UI pixels

    float scale = 1.0f;           // window pixels per UI pixel, > 0
    glm::vec2 offset{0.0f};       // window pixels from the bottom-left corner to the UI's (0,0)
    glm::ivec2 windowSize{1280, 720};  // window pixels
    // Drawn smaller than the window allows (a UI scale below the automatic one): the UI is cut to
    // its box, so decorations that reach past the UI space do not spill into the bars around it.
    bool clipped = false;

    // The largest UI picture that fits the window, centered; sizes below 1 count as 1. `share`
    // (0..1], the player's UI scale against the automatic one, draws it that much smaller, still
    // centered.
    static UiViewport fit(int windowWidth, int windowHeight, float uiWidth = kUiWidth, float uiHeight = kUiHeight,
                          float share = 1.0f);

    // A window pixel (origin top-left, y down, as SDL reports them) in UI pixels (origin bottom-
    // left, y up). Points in the bars beside the UI map outside 0..1280 × 0..720.
    glm::vec2 windowToUi(const glm::vec2& windowTopLeft) const;
    // A UI pixel in window pixels with the origin at the bottom-left (as GL draws).
    glm::vec2 uiToWindowBottomLeft(const glm::vec2& ui) const { return offset + ui * scale; }
};

}  // namespace engine
