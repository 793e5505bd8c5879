/*
 * Passes the player's control choices on to DriveControls. The on-screen choice is also kept in
 * the profile store, from where it can be read back and applied again; the choice between buttons
 * and steering wheel is only logged and passed on here.
 */
#include "game/level/ControlMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DriveControls.h"

namespace game {

void setControlMode(engine::Engine& engine, ControlModeChoice mode) {
    const bool buttons = mode == ControlModeChoice::Buttons;
    // Logged so that the console's `log` (and the tests) can follow each switch.
    engine::Log::info("level", "control mode {}", buttons ? "buttons" : "steering wheel");
    vehicle::DriveControls::setControlMode(engine, buttons ? vehicle::ControlMode::Buttons : vehicle::ControlMode::SteeringWheel);
}

}  // namespace game

namespace game {

OnScreenChoice storedOnScreenChoice() {
    const int v = ProfileStore::readInt(ProfileKeys::kOnScreenControls, 0);
    // Checked before the cast, so a stored number outside 0 to kOnScreenChoiceCount - 1 gives
    // Auto.
    return v >= 0 && v < kOnScreenChoiceCount ? static_cast<OnScreenChoice>(v) : OnScreenChoice::Auto;
}

void applyStoredOnScreenChoice(engine::Engine& engine) {
    // The cast carries the bare number across, so both enums must keep their values in the same
    // order.
    vehicle::DriveControls::setOnScreenControls(engine, static_cast<vehicle::OnScreenControls>(storedOnScreenChoice()));
}

void setOnScreenChoice(engine::Engine& engine, OnScreenChoice choice) {
    engine::Log::info("level", "on-screen controls {}", onScreenChoiceName(choice));
    // The number written here is the one storedOnScreenChoice reads back, so renumbering the enum
    // would change the meaning of saved profiles.
    ProfileStore::writeInt(ProfileKeys::kOnScreenControls, static_cast<int>(choice));
    vehicle::DriveControls::setOnScreenControls(engine, static_cast<vehicle::OnScreenControls>(choice));
}

const char* onScreenChoiceName(OnScreenChoice choice) {
    switch (choice) {
        case OnScreenChoice::Always: return "ALWAYS";
        case OnScreenChoice::Never: return "NEVER";
        // Auto shares the default branch, so an unexpected value also gets a name and the result
        // is never null.
        default: return "AUTO";
    }
}

}  // namespace game
