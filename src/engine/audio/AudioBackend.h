// AudioBackend: where the mixed sound goes (nowhere, a sound card, memory); each owns the
// renderer that plays the mixer's voices.
#pragma once

#include "engine/audio/AudioRenderer.h"

namespace engine {

class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // At the start of every frame, with the frame's real time, s. Backends that are not driven
    // by a device play time forward here.
    virtual void advance(double /*realSeconds*/) {}

    AudioRenderer& renderer() { return renderer_; }

private:
    AudioRenderer renderer_;
};

}  // namespace engine
