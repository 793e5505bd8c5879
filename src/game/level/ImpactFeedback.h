// ImpactFeedback: what the player hears, sees and feels of the car knocking into things and landing.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace vehicle {
class CarController;
}  // namespace vehicle

namespace game {

// One sound the feedback played: which, how loud (0..1 of the source's volume), how often so far.
struct FeedbackCue {
    float volume = 0.0f;
    int count = 0;
};

// Sits on the car's root object beside its CarController. A solid contact closing at speed plays
// the impact clip at a volume rising with the closing speed, throws sparks at the contact and
// shakes the cameras following the car; a soft touch does nothing. Four wheels meeting the ground after a
// jump play the landing thud, louder the faster the car was coming down. Sounds are one-shots on
// `sound` (an Effects source, so they follow the Effects volume).
class ImpactFeedback : public engine::Component {
public:
    engine::AudioSource* sound = nullptr;    // scene data: where the one-shots play
    engine::AudioClipRef impactClip;         // scene data: "impact"
    engine::AudioClipRef landClip;           // scene data: "land"

    // Closing speeds, m/s: below the first a contact is a touch; from the second on it is full force.
    static constexpr float kSoftestImpact = 3.0f;
    static constexpr float kHardestImpact = 20.0f;
    // Downward speeds at touch-down, m/s, in the same sense.
    static constexpr float kSoftestLanding = 3.0f;
    static constexpr float kHardestLanding = 15.0f;
    // A landing counts only after this long with no wheel on the ground, s: bumps are not jumps.
    static constexpr float kLeastAirTime = 0.25f;

    // 0 for a touch, rising from 0.2 at the softest impact to 1 at the hardest.
    static float strength(float speed, float softest, float hardest);

    const FeedbackCue& impacts() const { return impacts_; }
    const FeedbackCue& landings() const { return landings_; }

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void play(const engine::AudioClipRef& clip, float volume, FeedbackCue& cue);
    void shakeCameras(float metres);

    vehicle::CarController* car_ = nullptr;
    float airTime_ = 0.0f;
    float fallSpeed_ = 0.0f;  // m/s downward in the last step in the air
    FeedbackCue impacts_;
    FeedbackCue landings_;
};

}  // namespace game
