/*
 * Checks the retry action through the key bindings held by DrivingState; with no run controller
 * set, a press is ignored.
 */
#include "game/level/QuickRetry.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "game/level/GamePlay.h"
#include "vehicle/DrivingState.h"

namespace game {

void QuickRetry::update() {
    if (run != nullptr && engine().system<vehicle::DrivingState>().keys().pressed(engine().input(), vehicle::KeyAction::Retry)) {
        run->QuickRetry();
    }
}

}  // namespace game
