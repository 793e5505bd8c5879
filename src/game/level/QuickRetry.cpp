#include "game/level/QuickRetry.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/level/GamePlay.h"

namespace game {

bool QuickRetry::pressed(const engine::Input& input) {
    return input.keyPressed("R") || input.keyPressed("Backspace") || input.buttonPressed("back");
}

void QuickRetry::update() {
    if (run != nullptr && pressed(engine().input())) {
        run->QuickRetry();
    }
}

}  // namespace game
