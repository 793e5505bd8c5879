/*
 * Keeps the steering strength as a whole percent in the profile and hands it to DrivingState as a
 * factor, so 150 becomes 1.5.
 */
#include "game/settings/SteeringSensitivity.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DrivingState.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

int storedSteeringPercent() {
    if (!ProfileStore::contains(ProfileKeys::kSteeringSensitivity)) {
        return kDefaultSteeringPercent;
    }
    // This fallback lies far below the minimum, so a stored value that cannot be read as a number
    // fails the range check and is logged; falling back to 100 would hide it.
    constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::min();
    const std::int32_t value = ProfileStore::readInt(ProfileKeys::kSteeringSensitivity, kAbsent);
    if (value < kMinSteeringPercent || value > kMaxSteeringPercent) {
        engine::Log::warn("profile", "stored {} is not a valid setting; using {}", ProfileKeys::kSteeringSensitivity,
                          kDefaultSteeringPercent);
        return kDefaultSteeringPercent;
    }
    return value;
}

void setSteeringPercent(engine::Engine& engine, int percent) {
    // Clamping comes before both uses, so profile and engine agree: 170 is stored as 150.
    percent = std::clamp(percent, kMinSteeringPercent, kMaxSteeringPercent);
    ProfileStore::writeInt(ProfileKeys::kSteeringSensitivity, percent);
    engine.system<vehicle::DrivingState>().setSteeringSensitivity(static_cast<float>(percent) / 100.0f);
}

void applyStoredSteering(engine::Engine& engine) {
    engine.system<vehicle::DrivingState>().setSteeringSensitivity(static_cast<float>(storedSteeringPercent()) / 100.0f);
}

}  // namespace game
