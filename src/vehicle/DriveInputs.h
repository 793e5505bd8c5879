// DriveInputs: what a driver asks of a car for one physics step.
#pragma once

#include <optional>

namespace vehicle {

struct DriveInputs {
    float throttle = 0.0f;   // -1..1; negative drives backwards
    float brake = 0.0f;      // 0..1
    float steering = 0.0f;   // -1 full left .. 1 full right
    bool handbrake = false;  // locks the rear wheels and loosens their grip
    bool boost = false;      // nitro
};

// Inputs the automation console holds until it changes or releases them; each one that is set
// replaces what the driver's devices say.
struct HeldInputs {
    std::optional<float> throttle;  // -1..1
    std::optional<float> brake;     // 0..1
    std::optional<float> steering;  // -1..1
    std::optional<bool> handbrake;
    std::optional<bool> boost;

    bool any() const { return throttle || brake || steering || handbrake || boost; }
};

}  // namespace vehicle
