// OfflineAudioBackend: mixes on request into memory, for tests that listen to the mix and for
// tools that write it to a file. Time stands still between renders.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class OfflineAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "offline"; }
    // The next `frames` frames of the mix, interleaved stereo (an empty list for frames <= 0).
    std::vector<float> render(int frames);
};

}  // namespace engine
