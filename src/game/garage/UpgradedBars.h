// UpgradedBars: a car's data-sheet bars as its bought upgrade levels leave them.
#pragma once

#include "game/settings/GarageSettings.h"

namespace game {

// Each bar grows by the same share per level as the upgrade raises the car in play (speed -> top
// speed, engine -> acceleration, handling -> handling and grip), capped at a full bar. Levels
// are read from the profile for car index + 1 (0..9); hand-edited levels count as the nearest of 0..10.
CarSpecBars upgradedBars(const CarSpecBars& base, int index, const UpgradeSteps& steps);

}  // namespace game
