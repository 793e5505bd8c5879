#include "game/level/Autopilot.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/CenterLineWalk.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/course/CourseDesc.h"
#include "game/course/CourseTrack.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kStep = 4.0f;             // m between the points it inspects ahead
constexpr float kLineUpBefore = 70.0f;    // m before a gap from which it holds the center and its speed
constexpr float kNitroClearGap = 140.0f;  // m: no nitro this close before a jump, a fast car would overshoot
constexpr float kNitroMinGain = 6.0f;     // m/s the road ahead must allow above the speed it has
constexpr float kMinHealth = 1.0f;        // nitro left in the meter below which it stops pressing
constexpr float kGravity = 9.81f;         // m/s², the physics world's
constexpr float kCarLength = 5.0f;        // m past a gap the slowest take-off must still carry a car
constexpr float kOverSpeed = 2.0f;        // m/s above its target before it brakes (no dithering)
constexpr float kYawDamping = 0.2f;       // s: radians of steering taken off per rad/s of yaw beyond the road's
constexpr float kNoLimit = 1000.0f;       // m/s: a speed no car reaches
constexpr float kCrestSpan = 2.0f;        // m on either side of a point over which it measures a crest
constexpr float kCrestLoad = 0.7f;        // share of gravity a crest may take off the wheels

}  // namespace

float takeOffSpeed(float lipPitch, float reach, float drop) {
    // Flat flight: reach = v cos(a) t and -drop = v sin(a) t - g t^2 / 2, solved for v.
    const float a = glm::radians(lipPitch);
    const float c = std::cos(a);
    const float fall = reach * std::tan(a) + drop;
    if (reach <= 0.0f || fall <= 0.0f || c <= 0.0f) {
        return 0.0f;
    }
    return std::sqrt(kGravity * reach * reach / (2.0f * c * c * fall));
}

std::vector<JumpPlan> planJumps(const CourseDesc& course, const CoursePath& path) {
    std::vector<JumpPlan> plans;
    const auto& spans = path.spans();
    const std::size_t n = std::min(course.pieces.size(), spans.size());
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (course.pieces[i].type != PieceType::Gap) {
            continue;
        }
        const PieceDesc& before = course.pieces[i - 1];
        const bool kicker = before.type == PieceType::Ramp && before.pitch > 0.0f;
        JumpPlan j;
        j.lip = spans[i].start;
        j.landing = spans[i].end;
        j.landingEnd = spans[i + 1].end;
        j.rampStart = kicker ? spans[i - 1].start : j.lip;
        const float lipHeight = path.at(j.lip).position.y;
        j.rise = std::max(0.0f, lipHeight - path.at(j.rampStart).position.y);
        j.reach = (j.landing - j.lip) + 0.5f * (j.landingEnd - j.landing);
        const float pitch = path.at(j.lip).pitch;
        const float toMiddle = takeOffSpeed(pitch, j.reach, lipHeight - path.at(j.lip + j.reach).position.y);
        const float clear = (j.landing - j.lip) + kCarLength;
        j.slowest = takeOffSpeed(pitch, clear, lipHeight - path.at(j.lip + clear).position.y);
        // A landing above the lip's line cannot be reached at any speed: no limit to plan with.
        j.lipSpeed = toMiddle > 0.0f ? std::max(toMiddle, j.slowest) : kNoLimit;
        plans.push_back(j);
    }
    return plans;
}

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
        vehicle::DriveControls::releaseInputs(engine());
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

const JumpPlan* Autopilot::jumpUnder(float distance) const {
    for (const JumpPlan& j : jumps_) {
        if (distance >= j.rampStart && distance < j.lip) {
            return &j;
        }
    }
    return nullptr;
}

float Autopilot::targetSpeed(float distance, float topSpeed, float grip, float speed) const {
    const CoursePath& path = track_->path();
    const float fastest = std::max(topSpeed, speed) + 10.0f;
    // Whatever lies beyond the distance it needs to stop from its fastest cannot slow it now.
    const float reach = std::max(lookahead, fastest * fastest / (2.0f * braking));
    float target = fastest;
    // Hundreds of points each step: three walks along the samples, not a search for each point.
    CenterLineWalk center(path), behind(path), beyond(path);
    for (float s = 0.0f; s <= reach; s += kStep) {
        const CenterShape c = center.at(distance + s);
        // Read whether or not the point counts, so that each walk sees every point in order.
        const CenterShape before = behind.at(distance + s - kCrestSpan);
        const CenterShape after = beyond.at(distance + s + kCrestSpan);
        const float k = std::abs(c.curvature);
        if (!c.road) {
            continue;  // a gap: its jump has a plan of its own
        }
        if (k > 1e-4f) {
            const float vmax = std::sqrt(lateralPerGrip * grip / k);
            target = std::min(target, std::sqrt(vmax * vmax + 2.0f * braking * s));
        }
        // Over a crest the road falls away under a fast car: it keeps enough of the car's weight
        // on the wheels to steer, instead of flying off a hill and landing beside the road.
        const float crest = glm::radians(before.pitch - after.pitch) / (2.0f * kCrestSpan);
        if (before.road && after.road && crest > 1e-4f) {
            const float vmax = std::sqrt(kCrestLoad * kGravity * std::cos(glm::radians(c.pitch)) / crest);
            target = std::min(target, std::sqrt(vmax * vmax + 2.0f * braking * s));
        }
    }
    for (const JumpPlan& j : jumps_) {
        if (j.rampStart <= distance || j.rampStart - distance > reach) {
            continue;  // on its kicker (no braking there), behind, or too far to matter
        }
        // It coasts up the kicker, so it starts the climb with what the climb will cost on top.
        const float atRamp2 = j.lipSpeed * j.lipSpeed + 2.0f * kGravity * j.rise;
        target = std::min(target, std::sqrt(atRamp2 + 2.0f * braking * (j.rampStart - distance)));
    }
    return target;
}

void Autopilot::noteJump(bool grounded) {
    if (kicker_ < 0) {
        return;
    }
    const JumpPlan& j = jumps_[static_cast<std::size_t>(kicker_)];
    if (!grounded && distance_ >= j.lip - kStep) {
        airborne_ = true;
    } else if (grounded && airborne_) {
        flown_.push_back({j.lip, j.lipSpeed, kickerSpeed_, distance_ - j.lip, j.reach, j.landingEnd - j.landing});
        kicker_ = -1;
        airborne_ = false;
    } else if (grounded && distance_ >= j.landing) {
        kicker_ = -1;  // never left the ground: no flight to note
    }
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
        jumps_ = track_ != nullptr ? planJumps(track_->course(), track_->path()) : std::vector<JumpPlan>{};
        flown_.clear();
        kicker_ = -1;
        airborne_ = false;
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
    CenterLineWalk road(path);
    for (float s = 0.0f; s <= kNitroClearGap; s += kStep) {
        if (!road.at(distance_ + s).road) {
            gapAt = s;
            gapNear = s < kLineUpBefore;
            break;
        }
    }
    // Before a jump it aims closer, so the car sits on the center and points along it at the lip.
    const float ahead = gapNear ? std::clamp(6.0f + 0.3f * v, 8.0f, 20.0f) : std::clamp(8.0f + 0.5f * v, 10.0f, 32.0f);
    // Chasing a point of a curve cuts inside by about ahead² × curvature / 2; it aims most of that
    // outward, so it holds the center through the curve and leaves it on the center.
    const CenterSample aim = path.at(distance_ + ahead);
    float bend = 0.0f;  // the mean over the stretch, so the aim eases out of a curve, not jumps
    for (int i = 1; i <= 4; ++i) {
        bend += 0.25f * path.at(distance_ + 0.25f * static_cast<float>(i) * ahead).curvature;
    }
    const glm::vec3 aimAt = aim.position + aim.right * (0.4f * bend * ahead * ahead);
    const glm::vec3 local = glm::inverse(rot) * (aimAt - pos);
    const float angle = std::atan2(local.x, -local.z);
    // Turning faster than the road does is damped before it shows as an angle: a loose tail that
    // starts to swing is caught at once instead of a full lock each way and a spin.
    float steer = angle;
    if (const engine::Rigidbody* body = car_->body()) {
        const float yawRight = -glm::dot(body->angularVelocity(), rot * glm::vec3(0, 1, 0));
        steer -= kYawDamping * (yawRight + v * path.at(distance_).curvature);
    }
    const float share = std::clamp(v / tune.topSpeed, 0.0f, 1.0f);
    const float lock =
        glm::radians(tune.steeringAngle + (tune.highSpeedSteeringAngle - tune.steeringAngle) * share);

    const bool grounded = car_->wheelsOnGround() > 0;
    float target = targetSpeed(distance_, tune.topSpeed, tune.grip, v);
    bool mayBrake = true;
    if (const JumpPlan* j = jumpUnder(distance_)) {
        // Braking on a kicker pitches the nose down and throws the car short: it only holds the
        // gas while it is slower than what the rest of the climb will cost.
        const float climb = std::max(0.0f, path.at(j->lip).position.y - path.at(distance_).position.y);
        target = std::sqrt(j->lipSpeed * j->lipSpeed + 2.0f * kGravity * climb);
        mayBrake = false;
        if (grounded) {
            kicker_ = static_cast<int>(j - jumps_.data());
            kickerSpeed_ = v;
        }
    }
    noteJump(grounded);

    vehicle::HeldInputs held;
    held.steering = grounded ? std::clamp(steer / lock, -1.0f, 1.0f) : 0.0f;
    held.throttle = v < target ? 1.0f : 0.0f;
    held.brake = mayBrake && v > target + kOverSpeed ? 1.0f : 0.0f;
    held.handbrake = false;
    vehicle::DriveControls::holdInputs(engine(), held);
    driving_ = true;

    const bool straightAhead = target >= v + kNitroMinGain && gapAt >= kNitroClearGap;
    setNitro(useNitro && grounded && straightAhead && v > 5.0f && healthbar::health > kMinHealth);
}

}  // namespace game
