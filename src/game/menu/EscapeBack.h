// EscapeBack: Escape (or a pad's back button) presses the back button of the panel on top.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

class EscapeBack : public engine::Component {
public:
    // Back buttons in drawing order: when several of their panels are shown, the last shown one
    // is on top and takes the key. Each is pressed through the pointer routing, as a finger would.
    std::vector<engine::Object*> backButtons;
    // Pressed when no back button is shown (the home panel's way out: the quit dialog).
    engine::Object* fallback = nullptr;

    void update() override;

    // The button Escape would press now, or nullptr.
    engine::Object* target() const;
};

}  // namespace game
