#include "game/level/playerscript1.h"

namespace game {

void playerscript1::awake() { Instance = this; }

void playerscript1::fixedUpdate() {}

void playerscript1::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
