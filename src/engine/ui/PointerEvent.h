// PointerEvent: what a widget's pointer hooks learn about one pointer change.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Object;

// All positions are UI pixels, (0,0) at the bottom-left of the screen, the space touches are
// reported in. Object pointers are only good for the duration of the hook call: a component that
// keeps one across frames takes its handle().
struct PointerEvent {
    int pointerId = 0;                // 0 the mouse, 1.. touches, -1.. down the automation's
    glm::vec2 position{0.0f};         // where the pointer is now, px
    glm::vec2 pressPosition{0.0f};    // where it went down, px
    glm::vec2 delta{0.0f};            // movement since this pointer's previous event, px (0 on down)
    Object* pressed = nullptr;        // the object that received this pointer's down (nullptr: none)
    Object* hit = nullptr;            // the topmost raycast-target graphic under the pointer now
    bool dragging = false;            // a drag of this pointer has begun (true in onBeginDrag on)
};

}  // namespace engine
