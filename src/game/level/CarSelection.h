// CarSelection: activates the selected car for the run and points the cameras at it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CarSelection : public engine::Component {
public:
    // The one live instance of the current scene (set before its first frame).
    static inline CarSelection* instance = nullptr;
};

}  // namespace game
