#include "game/level/Autopilot.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/scenes/CourseTrack.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kStep = 4.0f;             // m between the points it inspects ahead
constexpr float kLineUpBefore = 70.0f;    // m before a gap from which it holds the centre and its speed
constexpr float kNitroClearGap = 140.0f;  // m: no nitro this close before a jump, a fast car would overshoot
constexpr float kNitroMinGain = 6.0f;     // m/s the road ahead must allow above the speed it has
constexpr float kMinHealth = 1.0f;        // nitro left in the meter below which it stops pressing

}  // namespace

Autopilot& Autopilot::engage(engine::Scene& scene) {
    if (engine::Object* existing = scene.find("Autopilot")) {
        if (auto* pilot = existing->get<Autopilot>()) {
            pilot->setEnabled(true);
            return *pilot;
        }
    }
    return scene.createObject("Autopilot").add<Autopilot>();
}

bool Autopilot::disengage(engine::Scene& scene) {
    engine::Object* existing = scene.find("Autopilot");
    Autopilot* pilot = existing != nullptr ? existing->get<Autopilot>() : nullptr;
    if (pilot == nullptr) {
        return false;
    }
    const bool was = pilot->enabled();
    pilot->letGo();
    pilot->setEnabled(false);
    return was;
}

void Autopilot::onDisable() { letGo(); }

void Autopilot::letGo() {
    if (driving_) {
        vehicle::DriveControls::releaseInputs();
    }
    setNitro(false);
    driving_ = false;
}

void Autopilot::setNitro(bool on) {
    if (on == nitroHeld_) {
        return;
    }
    // The nitro control's press and release: the meter gives and takes the boost.
    if (healthbar* meter = scene().findComponent<healthbar>()) {
        if (on) {
            meter->healthincrease();
        } else {
            meter->healthDecrease();
        }
    }
    nitroHeld_ = on;
}

float Autopilot::targetSpeed(const CourseTrack& track, float distance, float topSpeed, float grip,
                             float speed) const {
    const CoursePath& path = track.path();
    float target = topSpeed + 10.0f;
    bool gapAhead = false;
    for (float s = 0.0f; s <= lookahead; s += kStep) {
        const CentreSample c = path.at(distance + s);
        if (!c.road) {
            gapAhead = gapAhead || s < kLineUpBefore;
            break;
        }
        const float k = std::abs(c.curvature);
        if (k > 1e-4f) {
            const float vmax = std::sqrt(lateralPerGrip * grip / k);
            target = std::min(target, std::sqrt(vmax * vmax + 2.0f * braking * s));
        }
    }
    // Braking on a kicker throws the car short; it commits to the speed it has.
    if (gapAhead) {
        target = std::max(target, speed + 1.0f);
    }
    return target;
}

void Autopilot::fixedUpdate() {
    if (!TimerSeconds::timerIsRunning) {
        letGo();
        return;
    }
    if (car_ == nullptr || !car_->isActiveAndEnabled()) {
        car_ = vehicle::CarController::findPlayer(scene());
        distance_ = -1.0f;
    }
    if (track_ == nullptr || !track_->isActiveAndEnabled()) {
        track_ = scene().findComponent<CourseTrack>();
        distance_ = -1.0f;
    }
    if (car_ == nullptr || track_ == nullptr) {
        letGo();
        return;
    }
    const CoursePath& path = track_->path();
    const vehicle::CarSettings& tune = car_->settings;
    const glm::vec3 pos = car_->transform().position();
    const glm::quat rot = car_->transform().rotation();
    distance_ = path.nearestDistance(pos, distance_ < 0.0f ? track_->startDistance() : distance_);

    const float v = car_->forwardSpeed();
    bool gapNear = false;
    float gapAt = 1e9f;
    for (float s = 0.0f; s <= kNitroClearGap; s += kStep) {
        if (!path.at(distance_ + s).road) {
            gapAt = s;
            gapNear = s < kLineUpBefore;
            break;
        }
    }
    // Before a jump it aims closer, so the car sits on the centre and points along it at the lip.
    const float ahead = gapNear ? std::clamp(6.0f + 0.3f * v, 8.0f, 20.0f) : std::clamp(8.0f + 0.5f * v, 10.0f, 32.0f);
    const glm::vec3 local = glm::inverse(rot) * (path.at(distance_ + ahead).position - pos);
    const float angle = std::atan2(local.x, -local.z);
    const float share = std::clamp(v / tune.topSpeed, 0.0f, 1.0f);
    const float lock =
        glm::radians(tune.steeringAngle + (tune.highSpeedSteeringAngle - tune.steeringAngle) * share);

    const float target = targetSpeed(*track_, distance_, tune.topSpeed, tune.grip, v);
    const bool grounded = car_->wheelsOnGround() > 0;

    vehicle::HeldInputs held;
    held.steering = grounded ? std::clamp(angle / lock, -1.0f, 1.0f) : 0.0f;
    held.throttle = v < target ? 1.0f : 0.0f;
    held.brake = v > target + 2.0f ? 1.0f : 0.0f;
    held.handbrake = false;
    vehicle::DriveControls::holdInputs(held);
    driving_ = true;

    const bool straightAhead = target >= v + kNitroMinGain && gapAt >= kNitroClearGap;
    setNitro(useNitro && grounded && straightAhead && v > 5.0f && healthbar::health > kMinHealth);
}

}  // namespace game
