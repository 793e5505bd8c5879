// slow: a slow-motion zone; the car entering it slows the whole game for a moment, pitch locked.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class slow : public engine::Component {
public:
    engine::Object* cam = nullptr;     // the object tagged "MainCamera" when the zone starts; kept, not read
    engine::Object* player = nullptr;  // the player's car, found by its name when the zone starts

    // Before the first frame: finds the camera and the selected car.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence speed();
};

}  // namespace game
