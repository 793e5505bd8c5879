/*
 * Turns driver or script inputs into wheel forces, steering angles and body forces once per
 * physics step, and drives the engine note from the same inputs. awake finds the body and wheels
 * and applies the tuning; after that fixedUpdate gathers and limits the inputs, applies them, adds
 * drag, downforce and anti-roll, and updates the sound. The wheel array's order, front left, front
 * right, rear left, rear right, is relied on throughout. Wheel models are only moved in update,
 * from where the colliders stand.
 */
#include "vehicle/CarController.h"

#include "vehicle/DriveControls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

constexpr float kGravity = 9.81f;
// Below this a car with no pedal pressed is held by its brakes, so it does not creep on a slope, m/s.
constexpr float kHoldBelow = 0.5f;
// The engine note: revs are this share of the road speed's plus this share of the pedal's...
constexpr float kRoadRevShare = 0.8f;
constexpr float kPedalRevShare = 0.3f;
// ...eased towards at these rates, 1/s (rising, falling), with the load (the pedal) eased at its own.
constexpr float kRevRise = 8.0f;
constexpr float kRevFall = 4.0f;
constexpr float kLoadRate = 10.0f;
// Volume with the pedal up, as a share of the full-load volume.
constexpr float kCoastVolume = 0.6f;

// Depth first, an object's own wheels before those of its children, so the hierarchy's order
// decides which slot a wheel gets.
void collectWheels(engine::Object& o, std::vector<engine::WheelCollider*>& out) {
    for (engine::WheelCollider* w : o.getAll<engine::WheelCollider>()) {
        out.push_back(w);
    }
    for (engine::Object* c : o.children()) {
        collectWheels(*c, out);
    }
}

}  // namespace

void CarController::awake() {
    body_ = object().get<engine::Rigidbody>();
    if (body_ == nullptr) {
        engine::Log::error("vehicle", "car '{}' has no Rigidbody on its object; it will not drive", object().path());
    }
    // One empty slot is enough to fill the slots anew from the search, replacing those already
    // set. The search starts at the children, so a wheel on the car's own object is not found, and
    // the children must stand in slot order.
    if (std::any_of(wheels.begin(), wheels.end(), [](const engine::WheelCollider* w) { return w == nullptr; })) {
        std::vector<engine::WheelCollider*> found;
        for (engine::Object* c : object().children()) {
            collectWheels(*c, found);
        }
        if (found.size() < 4) {
            engine::Log::error("vehicle", "car '{}' has {} wheel colliders below it, needs 4", object().path(), found.size());
        }
        // With fewer than four found, the remaining slots keep what they had; later code skips
        // null wheels.
        for (std::size_t i = 0; i < 4 && i < found.size(); ++i) {
            wheels[i] = found[i];
        }
    }
    applyTuning();
}

// Suspension, mass and center of mass reach the physics only through here, so a change to those
// settings while driving needs another call. Grip is different: applyInputs writes it again each
// step.
void CarController::applyTuning() {
    if (body_ != nullptr) {
        body_->setMass(settings.mass);
        body_->setCenterOfMass(glm::vec3(0.0f, settings.centerOfMassHeight, 0.0f));
        body_->setDrag(0.0f);
        body_->setAngularDrag(settings.groundAngularDamping);
        // A car at top speed moves a few times its chassis' height in a step.
        body_->setContinuousCollision(true);
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* w = wheels[i];
        if (w == nullptr) {
            continue;
        }
        w->suspensionFrequency = settings.suspensionFrequency;
        w->suspensionDamping = settings.suspensionDamping;
        w->grip = settings.grip * (i >= 2 ? settings.rearGrip : 1.0f);
        w->rollInfluence = settings.rollInfluence;
    }
}

float CarController::speed() const { return body_ != nullptr ? glm::length(body_->velocity()) : 0.0f; }

// Signed: negative while the car rolls backwards, which the reverse limiter and the pedal logic
// depend on.
float CarController::forwardSpeed() const {
    return body_ != nullptr ? glm::dot(body_->velocity(), transform().forward()) : 0.0f;
}

int CarController::wheelsOnGround() const {
    return static_cast<int>(
        std::count_if(wheels.begin(), wheels.end(), [](const engine::WheelCollider* w) { return w != nullptr && w->isGrounded(); }));
}

bool CarController::isGrounded() const { return wheelsOnGround() == 4; }

CarState CarController::state() const { return CarState{transform().position(), speed(), isGrounded()}; }

void CarController::freeze() {
    if (body_ != nullptr) {
        body_->stop();
    }
    steer_ = 0.0f;
}

// The steering is centered too; it only moves at a limited rate, so the car would otherwise set
// off with its wheels still turned.
void CarController::teleport(const glm::vec3& position, const glm::quat& rotation) {
    if (body_ != nullptr) {
        body_->teleport(position, rotation);
    } else {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
    steer_ = 0.0f;
}

// The tag wins over the input source: a scripted car tagged Player is returned before an untagged
// one the player drives.
CarController* CarController::findPlayer(engine::Scene& scene) {
    const std::vector<CarController*> cars = scene.findComponents<CarController>();
    for (CarController* c : cars) {
        if (c->object().compareTag("Player")) {
            return c;
        }
    }
    for (CarController* c : cars) {
        if (c->inputSource == InputSource::Player) {
            return c;
        }
    }
    return nullptr;
}

DriveInputs CarController::gatherInputs() const {
    // Scripted inputs skip the sensitivity and the held values below.
    if (inputSource == InputSource::Script) {
        return scripted_;
    }
    DriveInputs in;
    if (controls != nullptr) {
        in = controls->read(forwardSpeed());
    } else {
        in = DriveControls::readDevices(engine());
        DriveControls::reverseWhenStopped(in, forwardSpeed());
    }
    in.steering *= engine().system<DrivingState>().steeringSensitivity();
    const HeldInputs& held = DriveControls::heldInputs(engine());
    // Held values replace what was read, one input at a time, and come after the sensitivity so
    // that a held steering value is not scaled by it.
    in.throttle = held.throttle.value_or(in.throttle);
    in.brake = held.brake.value_or(in.brake);
    in.steering = held.steering.value_or(in.steering);
    in.handbrake = held.handbrake.value_or(in.handbrake);
    in.boost = held.boost.value_or(in.boost);
    return in;
}

void CarController::fixedUpdate() {
    if (body_ == nullptr) {
        return;
    }
    DriveInputs in = gatherInputs();
    // clamp lets a NaN through, and one NaN added to steer_ would stay there for good, so
    // non-finite values become 0 first.
    in.throttle = std::isfinite(in.throttle) ? std::clamp(in.throttle, -1.0f, 1.0f) : 0.0f;
    in.brake = std::isfinite(in.brake) ? std::clamp(in.brake, 0.0f, 1.0f) : 0.0f;
    in.steering = std::isfinite(in.steering) ? std::clamp(in.steering, -1.0f, 1.0f) : 0.0f;
    // The throttle is left as it is: the full brake cancels the drive in applyInputs, while the
    // engine note still follows the pedal.
    if (heldAtStart) {
        in.brake = 1.0f;
        in.boost = false;
    }
    if (stepInputs) {
        stepInputs(in);
    }
    // Kept for updateEngineSound, which takes the pedal from here.
    applied_ = in;
    applyInputs(in);
    applyStabilizers();
    updateEngineSound();
}

void CarController::applyInputs(const DriveInputs& in) {
    const CarSettings& s = settings;
    const float dt = time().fixedDeltaTime();
    const float along = forwardSpeed();

    // Steering moves by at most this much a step: at steeringSpeed 4 and 0.02 s that is 0.08, so
    // center to full takes 13 steps.
    const float maxTurn = s.steeringSpeed * dt;
    steer_ += std::clamp(in.steering - steer_, -maxTurn, maxTurn);
    // Less lock at speed: full lock at 60 m/s would spin any car.
    const float speedShare = std::clamp(std::abs(along) / s.topSpeed, 0.0f, 1.0f);
    // With 30° at rest and 10° at top speed, half the top speed gives 20°.
    const float lock = s.steeringAngle + (s.highSpeedSteeringAngle - s.steeringAngle) * speedShare;

    float drive = 0.0f;
    if (in.throttle > 0.0f) {
        // Force at constant power is power over speed: 200 kW at 40 m/s gives 5000 N. The floor of
        // 1 m/s avoids dividing by zero and, with the cap, gives a car rolling backwards its full
        // starting force.
        const float force = std::min(s.maxDriveForce, s.enginePower / std::max(along, 1.0f));
        // The limiter fades the engine out over the last 5 % below top speed.
        const float taper = std::clamp((s.topSpeed - along) / (0.05f * s.topSpeed), 0.0f, 1.0f);
        drive = in.throttle * force * taper;
    } else if (in.throttle < 0.0f) {
        // The same in reverse, with the sign of the speed turned. For a reverseSpeed of 10 the
        // fade covers the last 1 m/s, so at 9.5 m/s backwards half the force is left; the negative
        // throttle makes the drive negative.
        const float force = std::min(s.maxDriveForce, s.enginePower / std::max(-along, 1.0f));
        const float taper = std::clamp((s.reverseSpeed + along) / (0.1f * s.reverseSpeed), 0.0f, 1.0f);
        drive = in.throttle * force * taper;
    }
    float brake = in.brake * s.brakeForce;
    // The brake beats the throttle, however lightly it is pressed.
    if (brake > 0.0f) {
        drive = 0.0f;
    }
    const bool coasting = in.throttle == 0.0f && brake == 0.0f;
    float coastBrake = 0.0f;
    if (coasting) {
        coastBrake = s.rollingResistance;
        // Half the car's weight equals the downhill pull on a 30° slope; a 1200 kg car is held
        // with 5886 N in all.
        if (speed() < kHoldBelow && wheelsOnGround() > 0) {
            coastBrake = std::max(coastBrake, s.mass * kGravity * 0.5f);
        }
    }

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* w = wheels[i];
        if (w == nullptr) {
            continue;
        }
        const bool front = i < 2;
        w->steerAngle = front ? steer_ * lock : 0.0f;
        const float driveShare = front ? s.frontDriveShare : 1.0f - s.frontDriveShare;
        const float brakeShare = front ? s.frontBrakeShare : 1.0f - s.frontBrakeShare;
        // Each axle's share is halved between its two wheels, while the coasting brake below is
        // split evenly over four.
        w->motorForce = 0.5f * drive * driveShare;
        w->brakeForce = 0.5f * brake * brakeShare + 0.25f * coastBrake;
        // Set afresh each step, because the handbrake multiplies it and the cut would otherwise
        // compound.
        w->grip = s.grip * (front ? 1.0f : s.rearGrip);
        if (!front && in.handbrake) {
            w->motorForce = 0.0f;
            w->brakeForce += 0.5f * s.handbrakeForce;
            w->grip *= s.handbrakeGrip;
        }
    }

    // Pushes the body rather than the wheels, so it needs no grip and works in the air. It has no
    // fade: it simply stops at boostTopSpeed.
    if (in.boost && along < s.boostTopSpeed) {
        body_->addForce(transform().forward() * s.boostForce);
    }
}

void CarController::applyStabilizers() {
    const CarSettings& s = settings;
    const glm::vec3 v = body_->velocity();
    // Grows with the square of the speed and points against the motion; the body's own linear drag
    // is set to 0 in applyTuning, so the two do not add up.
    body_->addForce(-v * (s.dragCoefficient * glm::length(v)));

    const int down = wheelsOnGround();
    if (down > 0) {
        const float along = forwardSpeed();
        // Along the car's own down axis, so it presses into a banked road too. With no wheel down
        // it is left out, or it would push a flying or overturned car about.
        body_->addForce(-transform().up() * (s.downforce * along * along));
    }
    // Anti-roll bars: the more compressed side of an axle lifts the other side's body down.
    for (int axle = 0; axle < 2; ++axle) {
        engine::WheelCollider* left = wheels[static_cast<std::size_t>(2 * axle)];
        engine::WheelCollider* right = wheels[static_cast<std::size_t>(2 * axle + 1)];
        if (left == nullptr || right == nullptr) {
            continue;
        }
        // Positive when the right side is squeezed more: the left is then pushed down and the
        // right up. With both wheels grounded the forces cancel and leave only a roll moment; a
        // wheel in the air gets none.
        const float force = (right->compression() - left->compression()) * s.antiRoll;
        const glm::vec3 up = transform().up();
        if (left->isGrounded()) {
            body_->addForceAtPosition(-up * force, left->transform().position());
        }
        if (right->isGrounded()) {
            body_->addForceAtPosition(up * force, right->transform().position());
        }
    }
    const float damping = down == 0 ? s.airAngularDamping : s.groundAngularDamping;
    if (body_->angularDrag() != damping) {
        body_->setAngularDrag(damping);
    }
}

void CarController::updateEngineSound() {
    if (engineSound == nullptr || !engineSound->isActiveAndEnabled()) {
        return;
    }
    // Read every step, so switching the setting takes effect while driving; a setting never stored
    // counts as off.
    const bool on = engine::KeyValueStore::current().readInt("EngineSound", 0) == 1;
    if (!on) {
        if (engineSound->isPlaying()) {
            engineSound->stop();
        }
        return;
    }
    if (!engineSound->isPlaying()) {
        engineSound->loop = true;
        engineSound->play();
    }
    // The revs follow the road speed and, on top of it, the pedal: a car held on its brakes revs
    // when the throttle goes down, and the note drops the moment the driver lifts off. They rise
    // faster than they fall, as an engine's do.
    const float dt = time().fixedDeltaTime();
    const float pedal = std::abs(applied_.throttle);
    const float share = std::clamp(speed() / settings.topSpeed, 0.0f, 1.25f);
    // Full pedal at top speed gives 0.8 + 0.3 = 1.1, so the pitch can go a little past maxPitch;
    // full pedal at a standstill gives 0.3.
    const float wanted = kRoadRevShare * share + kPedalRevShare * pedal;
    const float rate = wanted > revs_ ? kRevRise : kRevFall;
    // At 0.02 s the revs close 16 % of the gap when rising and 8 % when falling; the cap at 1
    // keeps a long step from overshooting.
    revs_ += (wanted - revs_) * std::min(1.0f, rate * dt);
    load_ += (pedal - load_) * std::min(1.0f, kLoadRate * dt);
    engineSound->pitch = settings.idlePitch + (settings.maxPitch - settings.idlePitch) * revs_;
    // Under load the engine is louder than coasting at the same revs.
    engineSound->volume = settings.engineVolume * (kCoastVolume + (1.0f - kCoastVolume) * load_);
}

void CarController::update() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::Object* model = wheelModels[i];
        const engine::WheelCollider* w = wheels[i];
        if (model == nullptr || w == nullptr) {
            continue;
        }
        // World placement taken from the collider, which is why the models can sit on objects of
        // their own.
        model->transform().setPosition(w->wheelPosition());
        model->transform().setRotation(w->wheelRotation());
    }
}

// The note loops and only fixedUpdate would stop it, so it has to be ended here.
void CarController::onDisable() {
    if (engineSound != nullptr && engineSound->isPlaying()) {
        engineSound->stop();
    }
}

}  // namespace vehicle
