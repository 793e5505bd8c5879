// ControlMode: the game's side of the vehicle package's engine-wide driving control mode.
#pragma once

namespace engine {
class Engine;
}

namespace game {

enum class ControlModeChoice { SteeringWheel, Buttons };

// Switches the on-screen driving controls of every scene to the steering wheel or to buttons.
void setControlMode(engine::Engine& engine, ControlModeChoice mode);

}  // namespace game
