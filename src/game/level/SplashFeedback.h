// SplashFeedback: the car dropping into the sea: a splash, spray, and the car held under the surface.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace game {

// Sits on the car's root object beside its Rigidbody. When the car enters the course's sea
// volume (the "fail" volume named "Sea") it plays the splash once, throws spray, stops the cameras
// following the car above the water, and lets the car sink only kSinkDepth below where it met the
// water before holding it there: the sea is a thin sheet over nothing, and a car falling on through
// it would show the void. The fail sting is the run's (RunCues), heard on every lost run.
class SplashFeedback : public engine::Component {
public:
    engine::AudioSource* sound = nullptr;  // scene data: an Effects source for the one-shots
    engine::AudioClipRef splashClip;       // scene data: "splash"

    static constexpr float kSinkDepth = 2.6f;  // m below the entry point where the car stops

    // Whether a volume is the course's sea (and not a fail band under the road).
    static bool isSea(const engine::Object& zone);

    bool splashed() const { return splashed_; }
    bool held() const { return held_; }
    int splashes() const { return splashes_; }

    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool splashed_ = false;
    bool held_ = false;
    int splashes_ = 0;
    float surface_ = 0.0f;  // m, the car's height when it met the water
};

}  // namespace game
