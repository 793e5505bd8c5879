#include "game/menu/LevelLockImages.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <string>

namespace game {

void LevelLockImages::start() { unlock(ProfileStore::readInt(ProfileKeys::kLevels)); }

void LevelLockImages::unlock(int a) {
    if (a < 2) {
        return;
    }
    const std::string number = std::to_string(a);
    const float fraction = static_cast<float>(a) / 10.0f;
    // The rule that writes "levels" stops at 10, but a hand-edited profile may hold more: there
    // are no locks past the last button.
    for (int i = 2; i <= a && static_cast<std::size_t>(i - 2) < levels.size(); ++i) {
        if (engine::Object* button = levels[static_cast<std::size_t>(i - 2)]) {
            if (engine::Object* lock = button->child(1)) {
                lock->setActive(false);
            }
        }
    }
    for (engine::Image* bar : Level) {
        if (bar != nullptr) {
            bar->setFillAmount(fraction);
        }
    }
    for (engine::Text* t : LevelNo) {
        if (t != nullptr) {
            t->text = number;
        }
    }
}

}  // namespace game
