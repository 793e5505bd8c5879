/*
 * Limits the player's steering factor to its range and merges held inputs field by field, so
 * successive holds add up.
 */
#include "vehicle/DrivingState.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

void DrivingState::setSteeringSensitivity(float factor) {
    // Infinity gives 1 too, not the nearest limit; a finite 2 becomes 1.5.
    steeringSensitivity_ = std::isfinite(factor) ? std::clamp(factor, kMinSteering, kMaxSteering) : 1.0f;
}

void DrivingState::hold(const HeldInputs& inputs) {
    // The test is for presence, so a set 0 still replaces what was held.
    if (inputs.throttle) {
        held_.throttle = inputs.throttle;
    }
    if (inputs.brake) {
        held_.brake = inputs.brake;
    }
    if (inputs.steering) {
        held_.steering = inputs.steering;
    }
    if (inputs.handbrake) {
        held_.handbrake = inputs.handbrake;
    }
    if (inputs.boost) {
        held_.boost = inputs.boost;
    }
}

}  // namespace vehicle
