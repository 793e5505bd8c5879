#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the renderer always
    // produces 44.1 kHz float stereo.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        error = std::string("no audio output device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver != nullptr ? driver : "unknown";
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Returns once the callback has finished, so the renderer is never used after this.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::callback(void* userdata, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(userdata);
    const int frames = length / static_cast<int>(2 * sizeof(float));
    self->renderer().render(reinterpret_cast<float*>(stream), frames);
    self->framesRendered_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace engine
