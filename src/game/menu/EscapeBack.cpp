/*
 * Each frame this looks for a press of Escape or the pad's back button and turns it into a click
 * on one button. The press is ignored while the top focus scope has captured the keys; otherwise
 * target() picks the button at that moment from what is active and interactable.
 */
#include "game/menu/EscapeBack.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"

namespace game {
namespace {

bool pressable(const engine::Object* o) {
    if (o == nullptr || !o->activeInHierarchy()) {
        return false;
    }
    const auto* button = o->get<engine::Button>();
    return button != nullptr && button->interactable;
}

}  // namespace

engine::Object* EscapeBack::target() const {
    // Walks from the back because the list is in drawing order; a hidden or non-interactable
    // button is passed over and the one beneath it is tried.
    for (auto it = backButtons.rbegin(); it != backButtons.rend(); ++it) {
        if (pressable(*it)) {
            return *it;
        }
    }
    return pressable(fallback) ? fallback : nullptr;
}

void EscapeBack::update() {
    engine::Input& input = engine().input();
    if (!input.keyPressed("Escape") && !input.buttonPressed("back")) {
        return;
    }
    // A panel waiting for a key to bind takes Escape as its own cancel.
    if (const engine::FocusScope* scope = engine().system<engine::FocusNavigator>().topScope();
        scope != nullptr && scope->keysCaptured) {
        return;
    }
    if (engine::Object* button = target()) {
        engine().system<engine::EventSystem>().click(*button);
    }
}

}  // namespace game
