/*
 * Multiplies a car's driving settings by factors worked out from its stored upgrade levels.
 */
#include "game/garage/UpgradeTuning.h"

#include "game/garage/GarageTables.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarSettings.h"

#include <algorithm>

namespace game {
namespace {

float factor(ProfileKeys::Upgrade upgrade, int index, float step) {
    const int level = std::clamp<int>(ProfileStore::readInt(ProfileKeys::upgradeLevel(upgrade, index)), 0, kMaxUpgradeLevel);
    // Level 0 gives 1 and changes nothing; with a step of 0.05, level 4 gives 1.2.
    return 1.0f + step * static_cast<float>(level);
}

}  // namespace

// The settings are changed in place, so apply this once to designed values: a second call with
// that 1.2 would leave 1.44 times the design.
void applyUpgrades(vehicle::CarSettings& s, int index, const UpgradeSteps& steps) {
    const float engine = factor(ProfileKeys::Upgrade::Engine, index, steps.engine);
    s.enginePower *= engine;
    s.maxDriveForce *= engine;
    s.boostForce *= factor(ProfileKeys::Upgrade::Nitro, index, steps.nitro);
    const float handling = factor(ProfileKeys::Upgrade::Handle, index, steps.handling);
    s.grip *= handling;
    s.steeringAngle *= handling;
    s.highSpeedSteeringAngle *= handling;
    const float speed = factor(ProfileKeys::Upgrade::Speed, index, steps.speed);
    s.topSpeed *= speed;
    s.boostTopSpeed *= speed;
}

}  // namespace game
