/*
 * Redraws the card each frame from the selected car number, so a change of car, a purchase or an
 * upgrade shows without any notification. Widgets left null are skipped.
 */
#include "game/menu/ShowroomCard.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/garage/UpgradedBars.h"
#include "game/menu/MainMenu.h"

namespace game {

std::array<float, 4> ShowroomCard::barsFor(int n) const {
    // Car number 0, held until a car is chosen, gives four empty bars.
    if (n < 1 || static_cast<std::size_t>(n) > specs.size()) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Car numbers start at 1 but indices at 0: car 3 uses specs[2] and upgrade index 2.
    const CarSpecBars b = upgradedBars(specs[static_cast<std::size_t>(n - 1)], n - 1, steps);
    return {b.top, b.accel, b.handle, b.grip};
}

void ShowroomCard::update() {
    const int n = MainMenu::carNumber;
    if (name != nullptr) {
        name->text = n >= 1 && static_cast<std::size_t>(n) <= names.size() ? names[static_cast<std::size_t>(n - 1)] : "";
    }
    const std::array<float, 4> lengths = barsFor(n);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] != nullptr) {
            bars[i]->transform().setLocalScale({lengths[i], 1.0f, 1.0f});
        }
    }
    if (priceCoin != nullptr) {
        priceCoin->setActive(!MainMenu::carOwned(n));
    }
}

}  // namespace game
