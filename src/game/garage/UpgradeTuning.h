// UpgradeTuning: what the upgrade levels bought in the garage do to a car's driving.
#pragma once

#include "game/settings/GarageSettings.h"

namespace vehicle {
struct CarSettings;
}

namespace game {

// Raises the tuning of car index + 1 (0..9) by its stored levels, each level a share of the
// designed value (`steps`): engine -> engine power and drive force, nitro -> boost force, handling
// -> grip and both steering locks, speed -> top speed and the boost's top speed. Levels outside
// 0..10 (hand edits) count as the nearest of those.
void applyUpgrades(vehicle::CarSettings& settings, int index, const UpgradeSteps& steps);

}  // namespace game
