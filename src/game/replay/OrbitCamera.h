// OrbitCamera: the replay viewer's free camera, circling the car at a distance the viewer chooses.
#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace vehicle {
class CarController;
}

namespace game {

// Moves its own object (which carries the engine::Camera it draws through) on a sphere around the
// car and looks at it. The arrow keys and the pad's right stick turn it, + and - (and the keypad's)
// and the mouse wheel zoom; a drag on the screen (OrbitDrag) turns it as well. It reads real time, so it turns at
// the same pace paused or at any replay speed.
class OrbitCamera : public engine::Component {
public:
    static constexpr float kMinDistance = 3.0f;   // m
    static constexpr float kMaxDistance = 40.0f;  // m
    static constexpr float kMinPitch = -10.0f;    // degrees, below the car's height
    static constexpr float kMaxPitch = 80.0f;     // degrees, looking down
    static constexpr float kTurnSpeed = 90.0f;    // degrees a second at full key or stick
    static constexpr float kDragDegreesPerPixel = 0.3f;

    float yaw = 40.0f;        // degrees about the world's up axis, 0 behind a car heading -Z
    float pitch = 25.0f;      // degrees above the car
    float distance = 10.0f;   // m

    void setTarget(vehicle::CarController* car);
    // A drag of `pixels` on the screen.
    void drag(float dx, float dy);
    void zoom(float steps);  // > 0 closer

    void lateUpdate() override;

private:
    void readControls();

    engine::Handle<vehicle::CarController> target_;
};

// A full-screen surface under the viewer's buttons: a drag on it turns the orbit camera.
class OrbitDrag : public engine::PointerHandler {
public:
    OrbitCamera* orbit = nullptr;
    void onDrag(const engine::PointerEvent& event) override;
};

}  // namespace game
