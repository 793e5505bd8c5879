#include "game/level/ControlMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "vehicle/DriveControls.h"

namespace game {

void setControlMode(engine::Engine& engine, ControlModeChoice mode) {
    const bool buttons = mode == ControlModeChoice::Buttons;
    // Logged so that the console's `log` (and the tests) can follow each switch.
    engine::Log::info("level", "control mode {}", buttons ? "buttons" : "steering wheel");
    vehicle::DriveControls::setControlMode(engine, buttons ? vehicle::ControlMode::Buttons : vehicle::ControlMode::SteeringWheel);
}

}  // namespace game
