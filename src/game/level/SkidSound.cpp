/*
 * Each physics step derives a skid volume from the car's sideways velocity, speed and applied
 * brake, and passes it to the inherited loop; a volume above zero is what counts as skidding.
 */
#include "game/level/SkidSound.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace game {

float SkidSound::volumeAt(float sideways, float speed, float brake) {
    float volume = 0.0f;
    const float across = std::abs(sideways);
    if (across > kSlideFrom) {
        // At 7.5 m/s sideways this is 0.35 + 0.65 * 0.5 = 0.675.
        volume = 0.35f + 0.65f * std::min(1.0f, (across - kSlideFrom) / (kSlideFull - kSlideFrom));
    }
    if (brake >= kHardBrake && speed > kBrakeFrom) {
        // The louder cause wins, the two are not added; at 25 m/s braking alone gives 0.35 + 0.45
        // * 0.5 = 0.575.
        volume = std::max(volume, 0.35f + 0.45f * std::min(1.0f, (speed - kBrakeFrom) / 30.0f));
    }
    return volume;
}

void SkidSound::fixedUpdate() {
    vehicle::CarController* driven = car();
    if (driven == nullptr || driven->body() == nullptr) {
        return;
    }
    const vehicle::DriveInputs& in = driven->appliedInputs();
    const float brake = in.handbrake ? 1.0f : in.brake;
    // The projection on the right axis is signed, so volumeAt() takes its absolute value.
    const float sideways = glm::dot(driven->body()->velocity(), transform().right());
    const float volume = driven->wheelsOnGround() >= 2 ? volumeAt(sideways, driven->speed(), brake) : 0.0f;
    skidding_ = volume > 0.0f;
    hold(skidding_, volume, 0.9f + 0.2f * std::min(1.0f, std::abs(sideways) / kSlideFull));
}

void SkidSound::onDisable() {
    skidding_ = false;
    CarLoop::onDisable();
}

}  // namespace game
