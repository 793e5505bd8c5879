// ClipPlayer: plays one AnimationClip on an object; the engine of Animation and Animator.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class ClipPlayer {
public:
    // Starts `clip` from time 0 on `root` (track paths are relative to it) and applies the values
    // at time 0 at once, so the first frame drawn shows the clip's start. Replaces what played.
    void play(std::shared_ptr<const AnimationClip> clip, Object& root);
    // Stops where it is; the values last applied stay.
    void stop() { playing_ = false; }

    // Moves the clip on by `dt` seconds and applies the values there. A clip that does not loop
    // applies its last keys exactly at its length and stops; a looping one wraps around.
    void advance(double dt, Object& root);

    bool playing() const { return playing_; }
    // The clip playing or last played (nullptr: none yet).
    const AnimationClip* clip() const { return clip_.get(); }
    // Time in the clip, s.
    double time() const { return time_; }

private:
    void apply(Object& root);

    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0.0;
    bool playing_ = false;
    std::vector<bool> warned_;  // per track: a missing target was logged once for this play
};

}  // namespace engine
