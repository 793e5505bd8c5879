// CarKeys: left and right (and the pad's shoulders) change the car in the showroom and garage.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

// Sits on the menu's root. While the panel on top keeps left and right for the car (its
// FocusScope's horizontalKeysReserved), the keys press the showroom's arrow buttons through the
// pointer routing, as a finger would; where the arrows are hidden (the garage's upgrade panel
// hides them) or covered, the keys do what a touch there would: nothing.
class CarKeys : public engine::Component {
public:
    engine::Object* previous = nullptr;  // the showroom's left arrow
    engine::Object* next = nullptr;      // its right arrow

    void update() override;
};

}  // namespace game
