// Button: a widget that runs its click callbacks when tapped.
#pragma once

#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

class Button : public Selectable {
public:
    // Run in order on a click (a pointer's up on the object that took its down) while
    // interactable. Scene builders bind the game's operations here.
    std::vector<std::function<void()>> onClick;

    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
