#include "game/level/ScrapeFeedback.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/level/SparkBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace game {

float ScrapeFeedback::volumeAt(float slide) {
    if (!(slide >= kSlideFrom)) {
        return 0.0f;
    }
    return 0.3f + 0.7f * std::min(1.0f, (slide - kSlideFrom) / (kSlideFull - kSlideFrom));
}

// The first step of a contact slides as much as the rest: a car glancing along a wall scrapes at once.
void ScrapeFeedback::onCollisionEnter(const engine::Collision& collision) { gather(collision); }

void ScrapeFeedback::onCollisionStay(const engine::Collision& collision) { gather(collision); }

void ScrapeFeedback::gather(const engine::Collision& collision) {
    if (collision.collider == nullptr || collision.collider->isTrigger()) {
        return;
    }
    // A road piece is one collider, deck and barriers together: its points are looked at one by one.
    for (const engine::ContactPoint& p : collision.contacts) {
        if (std::abs(p.normal.y) > kLevelest) {
            continue;  // the road, a deck or a roof landing: not a barrier
        }
        // What is left of the two sides' relative motion once the closing part is taken out.
        const glm::vec3 along = collision.relativeVelocity - glm::dot(collision.relativeVelocity, p.normal) * p.normal;
        const float slide = glm::length(along);
        if (slide > slide_) {
            slide_ = slide;
            at_ = p.point;
            // The wall moves backwards past the car: sparks trail behind it, thrown off the wall.
            throwAlong_ = p.normal + 1.5f * along / std::max(slide, 1e-3f);
        }
    }
}

void ScrapeFeedback::fixedUpdate() {
    const float volume = volumeAt(slide_);
    scraping_ = volume > 0.0f;
    hold(scraping_, volume, 0.85f + 0.4f * std::min(1.0f, slide_ / kSlideFull));
    sinceSparks_ += time().fixedDeltaTime();
    if (scraping_ && sinceSparks_ >= kSparkEvery) {
        sinceSparks_ = 0.0f;
        BurstLook trickle;
        trickle.size = 0.14f;
        trickle.speed = 4.0f + 0.2f * slide_;
        trickle.lifetime = 0.35f;
        SparkBurst::spawn(scene(), at_, throwAlong_, 4 + static_cast<int>(6.0f * volume), trickle);
        ++bursts_;
    }
    slide_ = 0.0f;
}

void ScrapeFeedback::onDisable() {
    scraping_ = false;
    slide_ = 0.0f;
    CarLoop::onDisable();
}

}  // namespace game
