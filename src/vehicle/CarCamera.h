// CarCamera: the follow camera behind the player's car, with the nitro view that widens while boosting.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "vehicle/CameraSightLine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>

namespace engine {
class Object;
class PhysicsWorld;
}  // namespace engine

namespace vehicle {

class CarController;

// Moves its own object (which carries the engine::Camera it draws through, if any) after the
// car every frame. The camera stays behind the car's heading at `distance` and `height`, eases
// towards that place, looks at a point above the car, and is pulled in front of anything solid
// between the car and itself (CameraSightLine: in at once, out again smoothly).
//
// Field of view, each frame: while nitro is on and the view is below 120°, it widens by
// 3 × 0.02° (three physics steps' length, per frame, whatever the frame time); while nitro is off
// it moves back towards normalFieldOfView by the share min(1, 5 × frame time) of the difference.
class CarCamera : public engine::Component {
public:
    static constexpr float kMaxFieldOfView = 120.0f;  // degrees, the widest nitro view

    float distance = 6.0f;             // behind the car, m, >= 0 (the game switches it while the camera button is held)
    float height = 2.2f;               // above the car's origin, m
    float lookHeight = 1.0f;           // the point looked at, above the car's origin, m
    float followSharpness = 10.0f;     // how fast the camera closes on its place, 1/s (0: never)
    float normalFieldOfView = 60.0f;   // vertical, degrees, 1..170
    float clearance = 0.3f;            // kept from walls and the track when pulled in, m
    // A child lens moved by its own animation (the cinematic views). When set, this object is only
    // the frame the lens moves in: the lens is the one pulled in front of what is in between, and
    // it is aimed at the point looked at whatever its animation turns it to.
    engine::Handle<engine::Object> lens;
    // The game's nitro flag; unset, the target car's boost input stands in.
    std::function<bool()> nitroActive;

    // The car followed; nullptr stops following (the camera stays where it is).
    void setTarget(CarController* car);
    CarController* target() const { return target_.get(); }
    // Jumps to the place behind the target at once (after a teleport or at a scene's start).
    void snapToTarget();

    // Views cycled by the camera control: 0 chase, 1 far chase, 2 close.
    int view() const { return view_; }
    void cycleView() { view_ = (view_ + 1) % 3; }
    // Looks back at the road behind the car while set (the look-back control held).
    bool lookBack = false;

    // A short jolt of the view (impacts, landings): the camera moves about its place by up to
    // `metres`, fading within a few tenths of a second; the strongest of overlapping jolts wins.
    // Only the follow place moves, never what it looks at, so the car stays in view.
    void shake(float metres) { shake_ = std::max(shake_, std::min(metres, kMaxShake)); }
    float shakeAmount() const { return shake_; }
    static constexpr float kMaxShake = 0.3f;  // m

    // Vertical field of view now, degrees.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }

    // Component hooks. awake: takes the normal view. lateUpdate: follows the car after every
    // update and sequence of the frame, and sets the view of the engine::Camera on its object.
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    glm::vec3 desiredPosition(const CarController& car, glm::vec3& lookAt) const;
    void updateFieldOfView(bool nitro);
    glm::vec3 shakeOffset();  // this frame's jolt, and its fading
    void keepLensInSight(engine::PhysicsWorld& world, const CarController& car, engine::Object& lensObject,
                         const glm::vec3& lookAt);

    engine::Handle<CarController> target_;
    float fieldOfView_ = 60.0f;
    int view_ = 0;
    glm::vec3 heading_{0.0f, 0.0f, -1.0f};  // the car's last level forward direction
    bool snapPending_ = true;
    CameraSightLine sight_;
    glm::vec3 followed_{0.0f};     // the eased place behind the car, before any pull towards it
    glm::vec3 lensWanted_{0.0f};   // the lens's own place in this frame, as its animation set it
    glm::vec3 lensWritten_{0.0f};  // the lens's place in this frame after the last pull
    float shake_ = 0.0f;           // m, the jolt now
    float shakeClock_ = 0.0f;      // s, drives the jolt's wobble
};

}  // namespace vehicle
