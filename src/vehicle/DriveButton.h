// DriveButton: an on-screen driving control with a pressed state (gas, brake, steer, nitro, ...).
#pragma once

#include "engine/ui/PointerHandler.h"

#include <vector>

namespace vehicle {

// What a driving control does, numbered as the twelve layout controls are.
enum class DriveAction {
    Gas = 0,
    Brake = 1,
    SteerLeft = 2,
    SteerRight = 3,
    SteeringWheel = 4,
    Nitro = 5,
    Handbrake = 6,
    CameraCycle = 7,
    CameraDistance = 8,
    LookBack = 9,
    Headlights = 10,
    Pause = 11,
};
inline constexpr int kDriveControlCount = 12;

// Pressed while a pointer holds it, or while code holds it (the finish holds the brake). The
// DriveControls above it read gas, brake, steering, nitro and handbrake from these; what the
// other actions do is wired by the scene to the widget's press, release or click.
class DriveButton : public engine::PointerHandler {
public:
    DriveButton() = default;
    explicit DriveButton(DriveAction action) : action(action) {}

    DriveAction action = DriveAction::Gas;  // the input this control gives while pressed

    bool pressed() const { return heldByCode_ || !pointers_.empty(); }
    bool pressedByPointer() const { return !pointers_.empty(); }
    // Holds or lets go from code, as if a finger stayed on it; a pointer's press and release
    // do not change it.
    void setPressed(bool pressed) { heldByCode_ = pressed; }
    bool heldByCode() const { return heldByCode_; }

    // Pointer hooks (UI events, at the start of the frame): press and release.
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    // Hidden, no finger can be on it; a hold from code stays.
    void onDisable() override { pointers_.clear(); }

private:
    std::vector<int> pointers_;
    bool heldByCode_ = false;
};

}  // namespace vehicle
