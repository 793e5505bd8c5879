#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEvent& /*event*/) {
    if (!interactable) {
        return;
    }
    // A callback may add callbacks (or rebuild the list): run the ones bound at the click.
    const std::vector<std::function<void()>> callbacks = onClick;
    for (const auto& fn : callbacks) {
        if (fn) {
            fn();
        }
    }
}

}  // namespace engine
