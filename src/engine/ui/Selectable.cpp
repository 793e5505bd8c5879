/*
 * Tracks which pointers hold a widget and picks its tint from that and the hover and focus marks.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

#include <algorithm>

namespace engine {

glm::vec4 Selectable::currentTint() const {
    if (!interactable) {
        return disabledTint;
    }
    if (pressed()) {
        return pressedTint;
    }
    return hovered || focused ? highlightedTint : normalTint;
}

void Selectable::moveMark(Handle<Object>& holder, Object* object, bool Selectable::*mark) {
    // The old mark is cleared before the new one is set, so moving to the same widget leaves it
    // marked.
    if (Object* old = holder.get()) {
        if (auto* s = old->get<Selectable>()) {
            s->*mark = false;
        }
    }
    Selectable* now = object != nullptr ? object->get<Selectable>() : nullptr;
    holder = now != nullptr ? object->handle() : Handle<Object>{};
    if (now != nullptr) {
        now->*mark = true;
    }
}

void Selectable::onPointerDown(const PointerEvent& event) {
    if (interactable && std::find(heldBy_.begin(), heldBy_.end(), event.pointerId) == heldBy_.end()) {
        heldBy_.push_back(event.pointerId);
    }
}

// Not tied to interactable, so a pointer that went down earlier is released even if the widget was
// switched off meanwhile.
void Selectable::onPointerUp(const PointerEvent& event) { std::erase(heldBy_, event.pointerId); }

void Selectable::onDisable() {
    heldBy_.clear();
    hovered = false;
    focused = false;
}

}  // namespace engine
