#include "game/level/ControlMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void setControlMode(engine::Engine& /*engine*/, ControlModeChoice mode) {
    engine::Log::info("level", "control mode {}", mode == ControlModeChoice::Buttons ? "buttons" : "steering wheel");
}

}  // namespace game
