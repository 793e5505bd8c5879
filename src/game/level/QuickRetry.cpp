#include "game/level/QuickRetry.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/level/GamePlay.h"
#include "vehicle/DrivingState.h"

namespace game {

bool QuickRetry::pressed(const engine::Input& input, const vehicle::KeyBindings& keys) {
    return keys.pressed(input, vehicle::KeyAction::Retry);
}

void QuickRetry::update() {
    if (run != nullptr && pressed(engine().input(), engine().system<vehicle::DrivingState>().keys())) {
        run->QuickRetry();
    }
}

}  // namespace game
