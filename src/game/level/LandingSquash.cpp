#include "game/level/LandingSquash.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/level/ImpactFeedback.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace game {

float LandingSquash::dipAt(float t, float strength) {
    if (!(t >= 0.0f && t < kTime)) {
        return 0.0f;
    }
    // Down to the deepest a third of the way in, then back up past the rest by a little and
    // settling: one and a bit of a damped bounce.
    const float s = t / kTime;
    const float left = 1.0f - s;
    return kDeepest * strength * std::sin(1.6f * glm::pi<float>() * s) * left * left / 0.56f;
}

void LandingSquash::start() {
    impacts_ = object().get<ImpactFeedback>();
    if (body != nullptr) {
        rest_ = body->transform().localPosition();
    }
    if (impacts_ != nullptr) {
        landingsSeen_ = impacts_->landings().count;
    }
}

void LandingSquash::update() {
    if (body == nullptr || impacts_ == nullptr) {
        return;
    }
    const FeedbackCue& landings = impacts_->landings();
    if (landings.count != landingsSeen_) {
        landingsSeen_ = landings.count;
        strength_ = landings.volume;
        age_ = 0.0f;
    } else if (age_ >= kTime) {
        return;  // at rest: nothing to move
    } else {
        age_ += time().deltaTime();
    }
    body->transform().setLocalPosition(rest_ - glm::vec3(0.0f, dipAt(age_, strength_), 0.0f));
}

}  // namespace game
