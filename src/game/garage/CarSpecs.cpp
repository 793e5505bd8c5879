/*
 * Fills one car's data sheet from the profile: bars are recomputed every frame, while level and
 * price labels are written only on activation.
 */
#include "game/garage/CarSpecs.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageTables.h"
#include "game/garage/UpgradedBars.h"
#include "game/garage/VehicleSelection.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <string>

namespace game {
namespace {

void stretch(engine::Object* bar, float value) {
    if (bar != nullptr) {
        bar->transform().setLocalScale({value, 1.0f, 1.0f});
    }
}

void setLabel(engine::Object* row, std::size_t child, const std::string& text) {
    engine::Object* o = row != nullptr ? row->child(child) : nullptr;
    if (auto* t = o != nullptr ? o->get<engine::Text>() : nullptr) {
        t->text = text;
    }
}

}  // namespace

void CarSpecs::stretchBars() {
    // Lengths start from the designed values, not from the current scale, so calling this every
    // frame does not make the growth pile up.
    const CarSpecBars bars = upgradedBars({topValue, handleValue, accelValue, gripValue}, carNumb, steps);
    stretch(top, bars.top);
    stretch(handle, bars.handle);
    stretch(accel, bars.accel);
    stretch(grip, bars.grip);
}

void CarSpecs::update() { stretchBars(); }

void CarSpecs::onEnable() {
    stretchBars();
    for (const UpgradeKind& kind : kUpgradeKinds) {
        // Without a panel the row is null, which setLabel passes over, so the other rows and the
        // bars still work.
        engine::Object* row = upgradePannal != nullptr ? upgradePannal->child(static_cast<std::size_t>(kind.row)) : nullptr;
        const std::int32_t level = ProfileStore::readInt(ProfileKeys::upgradeLevel(kind.upgrade, carNumb));
        const std::int32_t price = ProfileStore::readInt(ProfileKeys::upgradePrice(kind.upgrade, carNumb));
        setLabel(row, 0, "Lvl " + std::to_string(level));
        // Only a level of exactly 10 hides the price; level 3 with price 4000 reads "Lvl 3" and
        // "$4000".
        setLabel(row, 1, level == kMaxUpgradeLevel ? std::string("Max") : "$" + std::to_string(price));
    }
    if (vs != nullptr) {
        vs->PLay();
    }
}

}  // namespace game
