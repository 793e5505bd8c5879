/*
 * Advances the renderer by the frames newly due from the total elapsed time.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

void SilentAudioBackend::advance(double realSeconds) {
    // The negated test also turns away NaN.
    if (!(realSeconds > 0.0)) {
        return;
    }
    elapsed_ += realSeconds;
    const auto due = static_cast<std::int64_t>(std::llround(elapsed_ * kAudioSampleRate));
    renderer().advance(due - framesPlayed_);
    framesPlayed_ = due;
}

}  // namespace engine
