#include "game/menu/LevelLock.h"

#include "game/menu/MainMenu.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void LevelLock::onEnable() {
    const int n = MainMenu::levelNo;
    // levelNo is 0 until a level has been chosen; only levels 1..9 open a next one, so "levels"
    // only ever holds 2..10.
    if (n >= 1 && n <= 9 && ProfileStore::readInt(ProfileKeys::kLevels) < n + 1) {
        ProfileStore::writeInt(ProfileKeys::kLevels, n + 1);
    }
}

}  // namespace game
