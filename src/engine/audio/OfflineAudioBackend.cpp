/*
 * Allocates a fresh stereo buffer per request and has the renderer mix straight into it.
 */
#include "engine/audio/OfflineAudioBackend.h"

namespace engine {

std::vector<float> OfflineAudioBackend::render(int frames) {
    if (frames <= 0) {
        return {};
    }
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    renderer().render(out.data(), frames);
    return out;
}

}  // namespace engine
