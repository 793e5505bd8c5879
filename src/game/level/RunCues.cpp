/*
 * Plays one-shot sounds for run events and latches the end of the run; the latch is set even when
 * the clip can't play.
 */
#include "game/level/RunCues.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace game {

void RunCues::play(const engine::AudioClipRef& clip, float volume) {
    if (sound != nullptr && clip != nullptr && sound->isActiveAndEnabled()) {
        sound->playOneShot(clip, volume);
        // Counted only once the clip has gone to the source, so a missing clip or inactive source
        // leaves heard() unchanged.
        ++heard_;
        last_ = clip;
    }
}

void RunCues::go() { play(goClip, 0.8f); }

void RunCues::finished() {
    if (!ended_) {
        ended_ = true;
        play(finishClip, 1.0f);
    }
}

void RunCues::failed() {
    if (!ended_) {
        ended_ = true;
        play(failClip, 0.8f);
    }
}

void RunCues::tell(engine::Scene& scene, void (RunCues::*event)()) {
    for (RunCues* cues : scene.findComponents<RunCues>()) {
        (cues->*event)();
    }
}

}  // namespace game
