// mousedrag: moves a layout button with the finger that drags it, never letting any part of it off the screen.
#pragma once

#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

namespace game {

// One on each editor layout button. While a drag lasts buttonset::move is set, which makes
// buttonset store the selected button's position every frame; this component stores nothing.
// A step that would put a corner off the screen is undone and lost, so the finger and the button
// drift apart by what was refused. A drag keeps the button's depth as it is.
class mousedrag : public engine::PointerHandler {
public:
    glm::vec2 lastMousePosition{0.0f};  // the pointer at this button's previous drag event, screen px

    // Drag hooks (UI events, at the start of the frame), from the event system on the button the
    // drag began on.
    void onBeginDrag(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onEndDrag(const engine::PointerEvent& event) override;
    // A button hidden (or its scene ended) in mid-drag gets no end from the event system: the
    // drag ends here, so `move` cannot stay set into the next editor.
    void onDisable() override;

private:
    // All four corners, as drawn (after scale and rotation), in 0 <= x < width, 0 <= y < height.
    bool IsRectInsideScreen(const engine::RectTransform& rect) const;
    void endDrag();

    bool dragging_ = false;
};

}  // namespace game
