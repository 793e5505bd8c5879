/*
 * Activates one child by car number and leaves its siblings as they are.
 */
#include "game/level/EnablePlayer.h"

#include "engine/core/Object.h"
#include "game/menu/MainMenu.h"

namespace game {

void EnablePlayer::onEnable() {
    // Car number 0 would turn into a huge unsigned index below.
    if (MainMenu::carNumber < 1) {
        return;
    }
    if (engine::Object* car = object().child(static_cast<std::size_t>(MainMenu::carNumber - 1))) {
        car->setActive(true);
    }
}

}  // namespace game
