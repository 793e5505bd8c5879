// RunCues: the run's own sounds: the chord under the countdown's "go", the finish fanfare and the fail sting.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace game {

// One per gameplay scene; the run controller tells it what happened. A run ends once: the first
// of a finish or a failure is heard and whatever follows (another fail zone touched on the way
// down, a fail after the finish line) stays silent, as the player already knows.
class RunCues : public engine::Component {
public:
    engine::AudioSource* sound = nullptr;  // scene data: an Effects source for the one-shots
    engine::AudioClipRef goClip;           // scene data: "go_chord"
    engine::AudioClipRef finishClip;       // scene data: "fanfare"
    engine::AudioClipRef failClip;         // scene data: "fail"

    // The countdown shows "go".
    void go();
    // The level is completed.
    void finished();
    // The run is lost (the sea, a fail obstacle or band, the clock).
    void failed();

    bool ended() const { return ended_; }
    // How many cues have played, and the last one (nullptr before the first).
    int heard() const { return heard_; }
    const engine::AudioClipRef& lastHeard() const { return last_; }

    // Tells each of the scene's cues (normally one) of an event: RunCues::tell(scene, &RunCues::go).
    static void tell(engine::Scene& scene, void (RunCues::*event)());

private:
    void play(const engine::AudioClipRef& clip, float volume);

    bool ended_ = false;
    int heard_ = 0;
    engine::AudioClipRef last_;
};

}  // namespace game
