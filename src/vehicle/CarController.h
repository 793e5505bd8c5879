// CarController: drives a car body on its four wheel colliders from the driver's inputs and its tuning.
#pragma once

#include "vehicle/CarSettings.h"
#include "vehicle/DriveInputs.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>

namespace engine {
class AudioSource;
class Object;
class Rigidbody;
class Scene;
class WheelCollider;
}  // namespace engine

namespace vehicle {

class DriveControls;

// Where a car's inputs come from.
enum class InputSource {
    Player,  // the DriveControls it is given (or, without one, the keyboard and pad), then held inputs
    Script,  // only what setInputs() gives it (autopilots, tests, the showroom)
};

// The car as the automation console reports it.
struct CarState {
    glm::vec3 position{0.0f};  // m, world, the car's origin
    float speed = 0.0f;        // m/s
    bool grounded = false;     // all four wheels touch
};

// Sits on the car's root object beside its Rigidbody; the four WheelColliders sit on child
// objects. Every physics step (fixedUpdate, before the world steps) it reads the inputs and sets
// the wheels' steering, drive and brake forces, and adds the forces that keep a raycast car
// steady on stunt tracks: aerodynamic drag, downforce growing with speed, anti-roll across each
// axle, spin damping in the air. It never rights a car that lies on its roof.
class CarController : public engine::Component {
public:
    // Tuning. Wheel radius and suspension distance are the wheels' own once the car is built
    // (the garage changes them on the WheelColliders); applyTuning() pushes the rest.
    CarSettings settings;
    // Front-left, front-right, rear-left, rear-right; found among the children in that order
    // when left empty (scene data).
    std::array<engine::WheelCollider*, 4> wheels{};
    // Wheel models placed on the wheels every frame (scene data, optional). Their scale stays
    // the garage's; they must not be the wheel colliders' own objects.
    std::array<engine::Object*, 4> wheelModels{};
    // Looping engine sound, pitched by the revs (road speed and throttle) and louder under load
    // (the throttle held); runs only while the profile key "EngineSound" is 1
    // (scene data, optional).
    engine::AudioSource* engineSound = nullptr;
    // The on-screen controls this car listens to (scene data, optional).
    DriveControls* controls = nullptr;
    InputSource inputSource = InputSource::Player;
    // Held on the start line: brakes on, no drive and no boost, whatever the inputs; steering and
    // the engine's revs still answer. The run sets it through the countdown so that nobody gains
    // on the clock by driving off before it starts.
    bool heldAtStart = false;
    // Called once per physics step with the inputs the car is about to drive with, whatever their
    // source: a run recorder notes them, a replay puts the recorded ones in their place.
    std::function<void(DriveInputs&)> stepInputs;

    // Script inputs, used while inputSource is Script; they last until changed.
    void setInputs(const DriveInputs& inputs) { scripted_ = inputs; }
    // What the car drove with in the last physics step.
    const DriveInputs& appliedInputs() const { return applied_; }

    // m/s along the velocity, signed m/s along the car's forward axis, km/h.
    float speed() const;
    float forwardSpeed() const;
    float speedKmh() const { return speed() * 3.6f; }
    // All four wheels touch the ground.
    bool isGrounded() const;
    int wheelsOnGround() const;
    bool boosting() const { return applied_.boost; }
    CarState state() const;
    engine::Rigidbody* body() const { return body_; }

    // Stops the car where it is: no velocity, no spin, wheels at rest.
    void freeze();
    // Puts the car's origin at a world pose and stops it there.
    void teleport(const glm::vec3& position, const glm::quat& rotation);
    // Pushes mass, center of mass and the wheels' spring, damping and grip from `settings`.
    void applyTuning();

    // The car driven by the player: the first active controller on an object tagged "Player",
    // else the first active one reading player input; nullptr when there is none.
    static CarController* findPlayer(engine::Scene& scene);

    // Component hooks. awake: finds body and wheels, applies the tuning. fixedUpdate: inputs and
    // forces for this step. update: wheel models. onDisable: engine sound stops.
    void awake() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

private:
    DriveInputs gatherInputs() const;
    void applyInputs(const DriveInputs& in);
    void applyStabilizers();
    void updateEngineSound();

    engine::Rigidbody* body_ = nullptr;
    DriveInputs scripted_;
    DriveInputs applied_;
    float steer_ = 0.0f;  // smoothed steering, -1..1
    float revs_ = 0.0f;   // engine note, 0 idle .. about 1 at top speed under throttle
    float load_ = 0.0f;   // smoothed pedal, 0..1
};

}  // namespace vehicle
