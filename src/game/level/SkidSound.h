// SkidSound: the tyres squealing when the car slides sideways or brakes hard at speed.
#pragma once

#include "game/level/CarLoop.h"

namespace game {

// Loops `sound` (the "skid" clip) while at least two wheels are on the ground and the car either slides
// sideways faster than kSlideFrom or brakes (pedal or handbrake) above kBrakeFrom. A slide is
// louder the faster it goes sideways; a braking skid is louder the faster the car goes.
class SkidSound : public CarLoop {
public:
    static constexpr float kSlideFrom = 3.0f;   // m/s across the car
    static constexpr float kSlideFull = 12.0f;  // m/s across the car
    static constexpr float kBrakeFrom = 10.0f;  // m/s along the car
    static constexpr float kHardBrake = 0.6f;   // brake pedal share that locks the tyres

    // The skid's volume for a sideways speed, a road speed and how hard the car brakes (0..1);
    // 0 when the tyres hold.
    static float volumeAt(float sideways, float speed, float brake);

    bool skidding() const { return skidding_; }

    void fixedUpdate() override;
    void onDisable() override;

private:
    bool skidding_ = false;
};

}  // namespace game
