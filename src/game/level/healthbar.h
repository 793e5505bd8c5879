// healthbar: the nitro meter; empties while the boost is held, refilled by nitro pick-ups.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace vehicle {
class DriveButton;
}

namespace game {

class healthbar : public engine::Component {
public:
    // Carried across scenes: nitro amount (0..100) and nitro in use.
    static inline float health = 0.0f;
    static inline bool noZ = false;

    // Scene data.
    engine::Object* NosBtnz = nullptr;            // shown exactly while the bar is empty
    vehicle::DriveButton* RaceButton = nullptr;   // the car's boost control, pressed on the player's behalf
    std::vector<engine::Object*> speedeffects;    // the speed effect of each car, index car number - 1

    // Nitro used per physics step while the boost is held, in units of health: 6 a second, so a
    // full meter lasts 16.7 s at any frame rate (a run must not depend on the frames it was shown in).
    static constexpr float kDrainPerStep = 0.12f;
    // The pointer the meter presses RaceButton with, clear of the mouse, touches, keys and scripts.
    static constexpr int kMeterPointer = -2000;

    // When created: finds the bar on its own object, clears the boost and empties the meter.
    void awake() override;
    // Every physics step: the drain while boosting. Every frame: the bar and the empty sign.
    void fixedUpdate() override;
    void update() override;

    // Boost pressed and released (the nitro control's press and release).
    void healthincrease();
    void healthDecrease();

private:
    void sendToRaceButton(bool down);

    engine::Image* healthBar = nullptr;
    float maxhealth = 100.0f;
};

}  // namespace game
