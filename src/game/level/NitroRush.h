// NitroRush: the roar of the nitro burning, heard for as long as the car boosts.
#pragma once

#include "game/level/CarLoop.h"

namespace game {

// Loops `sound` (the "nitro_rush" clip) while the car drives with its boost on; the pick-up's
// own whoosh ("nitro") stays the pick-up's. Silent the step the boost ends.
class NitroRush : public CarLoop {
public:
    static constexpr float kVolume = 0.7f;

    void fixedUpdate() override;
};

}  // namespace game
