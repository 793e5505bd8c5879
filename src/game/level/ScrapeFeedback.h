// ScrapeFeedback: the car's body grinding along a barrier, heard as a rasp and seen as a trickle of sparks.
#pragma once

#include "game/level/CarLoop.h"

#include <glm/vec3.hpp>

namespace game {

// Sits on the car's root object beside its CarController. While the body stays in a solid contact
// with a wall-like surface (its normal mostly level) and slides along it faster than kSlideFrom,
// `sound` (a looping Effects source with the "scrape" clip) loops, louder the faster the slide, and
// a few sparks fly from the contact every kSparkEvery seconds. The first knock is ImpactFeedback's;
// this is what follows it. A step without the contact stops both.
class ScrapeFeedback : public CarLoop {
public:
    static constexpr float kSlideFrom = 4.0f;    // m/s along the wall
    static constexpr float kSlideFull = 25.0f;   // m/s along the wall
    static constexpr float kSparkEvery = 0.06f;  // s between two small bursts
    static constexpr float kLevelest = 0.7f;     // a contact normal steeper than this (|y|) is a floor

    // The scrape's volume at a sliding speed: 0 below kSlideFrom, then 0.3 rising to 1 at kSlideFull.
    static float volumeAt(float slide);

    bool scraping() const { return scraping_; }
    int sparkBursts() const { return bursts_; }

    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onDisable() override;

private:
    void gather(const engine::Collision& collision);

    // Gathered from the last step's contacts, read and cleared at the next step.
    float slide_ = 0.0f;
    glm::vec3 at_{0.0f};
    glm::vec3 throwAlong_{0.0f};
    bool scraping_ = false;
    float sinceSparks_ = 0.0f;
    int bursts_ = 0;
};

}  // namespace game
