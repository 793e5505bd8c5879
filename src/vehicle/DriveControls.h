// DriveControls: the driving controls of a scene: on-screen controls, keyboard and pad merged into
// one set of inputs, with the engine-wide control mode.
#pragma once

#include "vehicle/DriveButton.h"
#include "vehicle/DriveInputs.h"
#include "vehicle/DrivingState.h"

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Engine;
class Graphic;
class Input;
class Object;
struct PointerEvent;
}  // namespace engine

namespace vehicle {

class SteeringWheel;

// Sits on the object that holds the on-screen controls (the driving canvas). While it is active
// and enabled it also reads the keyboard and the game pad; the keys are the engine's KeyBindings
// (its DrivingState), pad buttons among them, these by default (the triggers and the stick are fixed):
//   gas        Up, W, pad right trigger        brake   Down, S, pad left trigger
//   steer      Left/Right, A/D, pad left stick x, pad d-pad left/right
//   handbrake  Space, pad b
// and taps controls 5 and 7..11 as a finger would (down on the key's press, up and click on its
// release), so the scene's wiring of those controls runs for keys too:
//   5 nitro: Left/Right Shift, pad a, pad right shoulder   7 camera: C, pad y
//   8 camera distance (hold): V, pad left shoulder          9 look back (hold): B, pad x
//   10 headlights: H                                         11 pause: P, Escape, pad start
// On-screen DriveButtons under this object or among `controls` are read whether or not it is
// active, so a brake held from code brakes with the controls hidden.
//
// Whether the controls show follows the engine's OnScreenControls setting: hidden controls keep
// their objects active (keys still tap them) with their pictures switched off, so nothing draws
// and no finger lands on them. In Auto a press on the touch area shows them and goes on to the
// control under it; driving with the keyboard or the pad kHideAfterSeconds after the last touch
// hides them again.
//
// Touch controls have no reverse pedal: the player's brake (a finger, a key, the pad's trigger)
// drives backwards once the car stands. A brake held from code (the finish) only brakes.
class DriveControls : public engine::Component {
public:
    // The twelve layout controls in number order (0 gas .. 11 pause), scene data.
    std::array<engine::Object*, kDriveControlCount> controls{};
    // Scene data: the full-screen TouchArea under the controls (nullptr: none, and Auto shows the
    // controls as Always does, since no touch could bring them up).
    engine::Object* touchArea = nullptr;
    // Scene data: widgets that do what some of the controls do (the HUD's pause and camera), shown
    // exactly while the controls are hidden or this component is not active, so the screen
    // carries one of each.
    std::vector<engine::Object*> standIns;

    // Real seconds without touches after which keyboard or pad driving hides the controls in Auto.
    static constexpr double kHideAfterSeconds = 3.0;

    // The engine's on-screen controls setting (its DrivingState), kept across scene changes.
    static OnScreenControls onScreenControls(engine::Engine& engine);
    static void setOnScreenControls(engine::Engine& engine, OnScreenControls setting);

    // The engine's control mode (its DrivingState), kept across scene changes.
    static ControlMode controlMode(engine::Engine& engine);
    static void setControlMode(engine::Engine& engine, ControlMode mode);

    // Inputs the automation console holds for the engine's player car until changed: each set
    // field replaces the driver's; holdInputs merges into what is held, releaseInputs clears it all.
    static void holdInputs(engine::Engine& engine, const HeldInputs& inputs);
    static void releaseInputs(engine::Engine& engine);
    static const HeldInputs& heldInputs(engine::Engine& engine);

    // The keyboard and pad alone, as they are: with the engine's keys or with `keys`.
    static DriveInputs readDevices(engine::Engine& engine);
    static DriveInputs readDevices(const engine::Input& input, const KeyBindings& keys);
    // The player's brake turned into reverse throttle once the car (at `forwardSpeed`, m/s) stands.
    static void reverseWhenStopped(DriveInputs& inputs, float forwardSpeed);
    // The on-screen controls, and the devices while this component is active and enabled, for a
    // car moving at `forwardSpeed` (m/s, negative backwards).
    DriveInputs read(float forwardSpeed = 0.0f) const;

    // Whether the on-screen controls show now.
    bool controlsShown() const { return shown_; }
    // A touch or mouse press on the touch area: counts as a touch and, in Auto with the controls
    // hidden, shows them and presses the control under the pointer as if it had landed there.
    void touched(const engine::PointerEvent& event);

    // Component hooks: onEnable shows the controls of the mode; update follows a mode change and
    // taps controls for keys; onDisable lets go of what keys hold.
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    void applyMode();
    // Follows touches and device driving, then shows or hides the controls and the touch area.
    void followInputs();
    void applyShown();
    void showStandIns(bool shown);
    bool fingerOnControls() const;
    bool devicesDrive() const;
    void addDevices(DriveInputs& inputs) const;
    void tap(int control, bool down);
    void collectButtons(engine::Object& root, std::vector<DriveButton*>& buttons,
                        std::vector<SteeringWheel*>& wheels) const;
    // Finds the buttons and wheels again only when the scene's shape or `controls` changed since
    // the last look: read runs every physics step.
    void refreshButtons() const;

    ControlMode shownMode_ = ControlMode::SteeringWheel;
    bool modeShown_ = false;
    std::array<bool, kDriveControlCount> keyHeld_{};
    bool shown_ = true;                       // what the controls' pictures show now
    std::vector<engine::Graphic*> hidden_;    // the pictures switched off to hide them (children of controls)
    double lastTouch_ = 0.0;                  // real time of the last touch seen
    bool rerouting_ = false;                  // handing a press on to a control: the area's own hooks wait
    mutable std::vector<DriveButton*> buttons_;
    mutable std::vector<SteeringWheel*> wheels_;
    mutable std::uint64_t buttonsVersion_ = 0;
    mutable std::array<engine::Object*, kDriveControlCount> buttonsFrom_{};
    mutable bool buttonsKnown_ = false;
};

}  // namespace vehicle
