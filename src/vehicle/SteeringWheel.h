// SteeringWheel: the on-screen wheel the player turns by dragging around its center.
#pragma once

#include "engine/ui/PointerHandler.h"

namespace vehicle {

// The widget turns with the finger's angle about its rect's center, up to maxAngle each way,
// and springs back to straight when let go. Clockwise on the screen steers right.
class SteeringWheel : public engine::PointerHandler {
public:
    float maxAngle = 200.0f;     // lock each way, degrees, > 0
    float returnSpeed = 540.0f;  // how fast it turns back when let go, degrees per second of real time

    // Steering, -1 full left .. 1 full right.
    float value() const;
    // The wheel's turn, degrees, positive clockwise on the screen.
    float angle() const { return angle_; }
    bool held() const { return held_; }

    // Pointer hooks (UI events, at the start of the frame).
    void onPointerDown(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    // update: springs back while free and turns the widget's object to match.
    void update() override;
    // Hidden, it lets go and stands straight.
    void onDisable() override;

private:
    float pointerAngle(const engine::PointerEvent& event) const;
    void showAngle();

    float angle_ = 0.0f;
    float grabAngle_ = 0.0f;   // the pointer's angle about the center when last seen, degrees
    int pointer_ = 0;
    bool held_ = false;
};

}  // namespace vehicle
