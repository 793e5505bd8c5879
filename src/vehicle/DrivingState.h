// DrivingState: the engine-wide driving settings that outlive scenes: the control mode, when the
// on-screen controls show, the player's keys, and the inputs the automation console holds for the player's car.
#pragma once

#include "vehicle/DriveInputs.h"
#include "vehicle/KeyBindings.h"

#include "engine/core/Engine.h"

namespace vehicle {

// How the player steers on the screen; the setting lives as long as the engine.
enum class ControlMode {
    SteeringWheel = 0,  // the wheel (control 4) shows, the steer buttons (2, 3) hide
    Buttons = 1,        // the other way round
};

// When the on-screen driving controls show. Auto keeps them off a keyboard or pad player's road:
// hidden until a touch or a mouse press on the play area, hidden again once the keyboard or the
// pad drives for a while without touches.
enum class OnScreenControls {
    Auto = 0,
    Always = 1,
    Never = 2,
};

// Reached through engine.system<DrivingState>(); the game makes it in installGame, on the main
// thread, before any scene is built on the loader thread.
class DrivingState : public engine::EngineSystem {
public:
    explicit DrivingState(engine::Engine& /*engine*/) {}

    ControlMode controlMode() const { return mode_; }
    void setControlMode(ControlMode mode) { mode_ = mode; }

    OnScreenControls onScreenControls() const { return onScreen_; }
    void setOnScreenControls(OnScreenControls setting) { onScreen_ = setting; }
    // In Auto, whether a touch has brought the controls up (kept across restarts of a level).
    bool touchShown() const { return touchShown_; }
    void setTouchShown(bool shown) { touchShown_ = shown; }

    // The keys that drive the car and pause, retry and change the camera (the game fills them
    // from the profile at start).
    KeyBindings& keys() { return keys_; }
    const KeyBindings& keys() const { return keys_; }

    // How far the player's own steering (keys, pad, touch) turns the wheels, as a factor on it:
    // kMinSteering..kMaxSteering, 1 as the game always steered. Inputs held from code (the
    // autopilot, the console) and replays are not scaled: a replay plays the inputs after it.
    static constexpr float kMinSteering = 0.5f;
    static constexpr float kMaxSteering = 1.5f;
    float steeringSensitivity() const { return steeringSensitivity_; }
    // Clamped into range; a value that is not a number gives 1.
    void setSteeringSensitivity(float factor);

    // Each set field of `inputs` replaces what is held; the others stay.
    void hold(const HeldInputs& inputs);
    void release() { held_ = HeldInputs{}; }
    const HeldInputs& held() const { return held_; }

private:
    ControlMode mode_ = ControlMode::SteeringWheel;
    OnScreenControls onScreen_ = OnScreenControls::Auto;
    bool touchShown_ = false;
    float steeringSensitivity_ = 1.0f;
    HeldInputs held_;
    KeyBindings keys_;
};

}  // namespace vehicle
