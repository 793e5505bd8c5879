// Selectable: the shared part of Button and Slider: interactable flag, pressed state, looks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Object;

// A selectable always takes the touches that reach it (it is a PointerHandler), also while not
// interactable; it only acts on them while interactable.
class Selectable : public PointerHandler {
public:
    bool interactable = true;  // false: touches are taken but do nothing (no click, no value change)

    // Looks for the renderer: it multiplies the color of the object's graphics by currentTint().
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
    // Under the mouse or holding the keyboard focus: a little brighter, so the player sees what
    // Enter or a click would press.
    glm::vec4 highlightedTint{1.18f, 1.18f, 1.18f, 1.0f};

    // Set by the event system while the mouse hovers over it, and by the FocusNavigator while it
    // holds the keyboard and pad focus (the renderer also outlines a focused widget).
    bool hovered = false;
    bool focused = false;

    // True from a pointer's down on this widget to that pointer's up, wherever the pointer moves
    // meanwhile, while interactable. Several pointers may hold it; it is released by the last.
    bool pressed() const { return interactable && !heldBy_.empty(); }
    // disabledTint when not interactable, pressedTint while pressed, highlightedTint while hovered
    // or focused, normalTint otherwise.
    glm::vec4 currentTint() const;

    // Moves a mark only one widget holds at a time (&Selectable::hovered, &Selectable::focused)
    // from the widget `holder` names to the Selectable of `object`, and points `holder` there
    // (nullptr, or an object without a Selectable: nobody holds it).
    static void moveMark(Handle<Object>& holder, Object* object, bool Selectable::*mark);

    // Subclasses that override these call them first.
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    // Hiding a widget releases it: no pointer holds what cannot be seen.
    void onDisable() override;

private:
    std::vector<int> heldBy_;  // ids of the pointers holding it
};

}  // namespace engine
