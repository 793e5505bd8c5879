// WindRush: the air rushing past the car, louder and brighter the faster it goes.
#pragma once

#include "game/level/CarLoop.h"

namespace game {

// Sits on the car's root object beside its CarController and plays `sound` (a looping Effects
// source with the "wind" clip) while the car moves fast enough to hear the air: silent up to
// kQuietBelow, full at kFullAt, its pitch rising with the speed.
class WindRush : public CarLoop {
public:
    static constexpr float kQuietBelow = 8.0f;  // m/s
    static constexpr float kFullAt = 45.0f;     // m/s
    static constexpr float kFullVolume = 0.55f;

    // The wind's volume at a speed, 0..kFullVolume.
    static float volumeAt(float speed);

    void fixedUpdate() override;
};

}  // namespace game
