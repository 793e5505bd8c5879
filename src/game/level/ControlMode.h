// ControlMode: the game's side of the vehicle package's engine-wide driving control mode and of
// when the on-screen controls show.
#pragma once

namespace engine {
class Engine;
}

namespace game {

enum class ControlModeChoice { SteeringWheel, Buttons };

// Switches the on-screen driving controls of every scene to the steering wheel or to buttons.
void setControlMode(engine::Engine& engine, ControlModeChoice mode);

enum class OnScreenChoice { Auto = 0, Always = 1, Never = 2 };
inline constexpr int kOnScreenChoiceCount = 3;

// The stored choice (ProfileKeys::kOnScreenControls); a missing or damaged value is Auto.
OnScreenChoice storedOnScreenChoice();
// Stores the choice and gives it to the engine's driving controls.
void setOnScreenChoice(engine::Engine& engine, OnScreenChoice choice);
// Gives the stored choice to the engine's driving controls, without writing.
void applyStoredOnScreenChoice(engine::Engine& engine);
// "AUTO", "ALWAYS", "NEVER": the Settings row's caption.
const char* onScreenChoiceName(OnScreenChoice choice);

}  // namespace game
