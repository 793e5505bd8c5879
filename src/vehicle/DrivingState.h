// DrivingState: the engine-wide driving settings that outlive scenes: the control mode and the
// inputs the automation console holds for the player's car.
#pragma once

#include "vehicle/DriveInputs.h"

#include "engine/core/Engine.h"

namespace vehicle {

// How the player steers on the screen; the setting lives as long as the engine.
enum class ControlMode {
    SteeringWheel = 0,  // the wheel (control 4) shows, the steer buttons (2, 3) hide
    Buttons = 1,        // the other way round
};

// Reached through engine.system<DrivingState>(); the game makes it in installGame, on the main
// thread, before any scene is built on the loader thread.
class DrivingState : public engine::EngineSystem {
public:
    explicit DrivingState(engine::Engine& /*engine*/) {}

    ControlMode controlMode() const { return mode_; }
    void setControlMode(ControlMode mode) { mode_ = mode; }

    // Each set field of `inputs` replaces what is held; the others stay.
    void hold(const HeldInputs& inputs);
    void release() { held_ = HeldInputs{}; }
    const HeldInputs& held() const { return held_; }

private:
    ControlMode mode_ = ControlMode::SteeringWheel;
    HeldInputs held_;
};

}  // namespace vehicle
