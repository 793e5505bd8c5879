// SilentAudioBackend: plays every voice forward by game frames with no device, so headless runs
// and tests see clips start, loop and end exactly as they would be heard.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void advance(double realSeconds) override;

private:
    // Real time is summed and rounded to whole frames once, so frame times such as 1/60 s add
    // up to exactly 735 frames each instead of drifting.
    double elapsed_ = 0.0;            // s
    std::int64_t framesPlayed_ = 0;
};

}  // namespace engine
