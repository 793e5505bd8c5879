/*
 * Shows one rim model out of seven by the style number in the profile, hiding all of them first so
 * that two never show together.
 */
#include "game/garage/Rim_selector.h"

#include "engine/core/Object.h"
#include "game/garage/GarageTables.h"
#include "game/garage/VehicleSelection.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void Rim_selector::onEnable() {
    if (!store) {
        return;
    }
    if (VC != nullptr) {
        // This must run before the style is zeroed, because it recolors the material of the style
        // still stored.
        VC->rimdefaultcolor();
    }
    ProfileStore::writeInt(ProfileKeys::kRim, 0);
}

void Rim_selector::start() { updaterims(); }

void Rim_selector::updaterims() {
    called();
    const int s = ProfileStore::readInt(ProfileKeys::kRim);
    if (s >= 0 && s < kRimStyles) {
        if (engine::Object* rim = object().child(static_cast<std::size_t>(s))) {
            rim->setActive(true);
        }
    }
}

void Rim_selector::called() {
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRimStyles); ++k) {
        if (engine::Object* rim = object().child(k)) {
            rim->setActive(false);
        }
    }
}

}  // namespace game
