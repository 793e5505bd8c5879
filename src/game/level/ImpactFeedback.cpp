#include "game/level/ImpactFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/SparkBurst.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// The camera's shake at full force, m: a jolt, not an earthquake.
constexpr float kImpactShake = 0.22f;
constexpr float kLandingShake = 0.12f;

// The contact that closes fastest along its normal, and that speed, m/s. A road piece is one
// collider, deck and barriers together: a knock on the barrier comes with the wheels' deck points,
// and is measured (and sparks) where it happens, whichever point comes first.
struct Knock {
    float speed = 0.0f;
    const engine::ContactPoint* at = nullptr;
};

Knock hardestKnock(const engine::Collision& c) {
    if (c.contacts.empty()) {
        return {glm::length(c.relativeVelocity), nullptr};
    }
    Knock knock;
    for (const engine::ContactPoint& p : c.contacts) {
        const float speed = std::abs(glm::dot(c.relativeVelocity, p.normal));
        if (knock.at == nullptr || speed > knock.speed) {
            knock = {speed, &p};
        }
    }
    return knock;
}

}  // namespace

float ImpactFeedback::strength(float speed, float softest, float hardest) {
    if (!(speed >= softest)) {
        return 0.0f;
    }
    const float share = std::clamp((speed - softest) / (hardest - softest), 0.0f, 1.0f);
    return 0.2f + 0.8f * share;
}

void ImpactFeedback::awake() { car_ = object().get<vehicle::CarController>(); }

void ImpactFeedback::play(const engine::AudioClipRef& clip, float volume, FeedbackCue& cue) {
    if (sound != nullptr && clip != nullptr && sound->isActiveAndEnabled()) {
        sound->playOneShot(clip, volume);
    }
    cue.volume = volume;
    ++cue.count;
}

void ImpactFeedback::shakeCameras(float metres) {
    // Looked up at each knock, which is rare: the cameras are built after the cars.
    if (car_ == nullptr) {
        return;
    }
    for (vehicle::CarCamera* c : scene().findComponents<vehicle::CarCamera>()) {
        if (c->target() == car_) {
            c->shake(metres);
        }
    }
}

void ImpactFeedback::onCollisionEnter(const engine::Collision& collision) {
    if (collision.collider == nullptr || collision.collider->isTrigger()) {
        return;
    }
    const Knock knock = hardestKnock(collision);
    const float force = strength(knock.speed, kSoftestImpact, kHardestImpact);
    if (force <= 0.0f) {
        return;
    }
    play(impactClip, force, impacts_);
    shakeCameras(kImpactShake * force);
    if (knock.at != nullptr) {
        // The contact normal points from the other side towards the car: the sparks fly back off the wall.
        SparkBurst::spawn(scene(), knock.at->point, knock.at->normal, 10 + static_cast<int>(20.0f * force), BurstLook{});
    }
}

void ImpactFeedback::fixedUpdate() {
    if (car_ == nullptr || car_->body() == nullptr) {
        return;
    }
    if (car_->wheelsOnGround() == 0) {
        airTime_ += time().fixedDeltaTime();
        fallSpeed_ = std::max(0.0f, -car_->body()->velocity().y);
        return;
    }
    if (airTime_ >= kLeastAirTime) {
        const float force = strength(fallSpeed_, kSoftestLanding, kHardestLanding);
        if (force > 0.0f) {
            play(landClip, force, landings_);
            shakeCameras(kLandingShake * force);
        }
    }
    airTime_ = 0.0f;
    fallSpeed_ = 0.0f;
}

}  // namespace game
