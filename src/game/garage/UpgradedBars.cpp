/*
 * Works out data-sheet bar lengths from designed lengths and stored upgrade levels, leaving the
 * base values untouched.
 */
#include "game/garage/UpgradedBars.h"

#include "game/garage/GarageTables.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <algorithm>

namespace game {
namespace {

float grown(float base, ProfileKeys::Upgrade upgrade, int index, float step) {
    const int level = std::clamp(ProfileStore::readInt(ProfileKeys::upgradeLevel(upgrade, index)), 0, kMaxUpgradeLevel);
    // A base of 0.8 with step 0.05 at level 10 comes to 1.2 and is cut to 1.
    return std::min(1.0f, base * (1.0f + step * static_cast<float>(level)));
}

}  // namespace

CarSpecBars upgradedBars(const CarSpecBars& base, int index, const UpgradeSteps& steps) {
    using U = ProfileKeys::Upgrade;
    CarSpecBars out;
    out.top = grown(base.top, U::Speed, index, steps.speed);
    out.accel = grown(base.accel, U::Engine, index, steps.engine);
    out.handle = grown(base.handle, U::Handle, index, steps.handling);
    // Grip has no upgrade of its own and grows with the handling level.
    out.grip = grown(base.grip, U::Handle, index, steps.handling);
    return out;
}

}  // namespace game
