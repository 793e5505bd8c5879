// CrusherCycle: lifts a crusher block, warns, presses it down onto the road and lets it rise again, on a loop.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class Object;
}

namespace game {

class CrusherCycle : public engine::Component {
public:
    enum class Phase { Raised, Warning, Pressing, Down, Rising };

    // Seconds of each phase of one cycle; the warning is the last part of the raised wait.
    float raisedTime = 2.0f;
    float warningTime = 0.9f;
    float pressTime = 0.7f;
    float downTime = 1.2f;
    float riseTime = 1.6f;
    float lift = 4.5f;           // m the block rises above its place on the road
    float phaseOffset = 0.0f;    // s into the cycle at the start, so a row of crushers takes turns
    float blinkRate = 8.0f;      // warning lamp toggles per second
    engine::Object* lamp = nullptr;  // shown blinking while the crusher warns
    // As the warning begins, the crusher's warning cue plays on `warnSound` if a player's car
    // (an active object tagged "Player") is within hearingDistance, louder the nearer it is.
    engine::AudioSource* warnSound = nullptr;  // scene data: an Effects source on the crusher
    engine::AudioClipRef warnClip;             // scene data: "crusher_warn"
    float hearingDistance = 45.0f;             // m

    // How often the warning cue has played, and how loud it was the last time (0..1).
    int warningsHeard() const { return warningsHeard_; }
    float lastWarningVolume() const { return lastWarningVolume_; }

    void start() override;
    void update() override;

    float cycleLength() const { return raisedTime + warningTime + pressTime + downTime + riseTime; }
    Phase phaseAt(float t) const;
    // Height above the rest place, m, at t seconds into the cycle.
    float heightAt(float t) const;
    Phase phase() const { return phaseAt(clock_); }
    // The block is on the road (or pressing onto it): touching it now ends the run.
    bool dangerous() const;

private:
    void apply();
    void warn();
    // The distance to the nearest player's car, m; infinite without one.
    float nearestCar() const;

    glm::vec3 rest_{0.0f};
    float clock_ = 0.0f;
    Phase shown_ = Phase::Raised;
    int warningsHeard_ = 0;
    float lastWarningVolume_ = 0.0f;
};

}  // namespace game
