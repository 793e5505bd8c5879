// slow: a slow-motion zone; the car entering it slows the whole game for a moment, pitch locked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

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
    // Counts the locked pitch down in physics steps, so the car is let go at the same step of
    // the run whatever the frame rate (a replay must fly the same).
    void fixedUpdate() override;

private:
    engine::Sequence speed();

    engine::Handle<engine::Object> locked_;  // the car whose pitch is locked
    int lockedSteps_ = 0;  // physics steps until the pitch is let go, 0: not locked
};

}  // namespace game
