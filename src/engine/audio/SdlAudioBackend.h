// SdlAudioBackend: the sound card through SDL2; SDL's audio thread pulls mixed frames from the
// renderer while the main thread hands it a new voice list once per frame.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device and starts it; nullptr with `error` set when SDL has no
    // audio driver or device.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    // Frames the device has pulled so far (read on any thread).
    std::uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

    // Frames per device buffer: about 12 ms, short enough that a coin sounds with the touch.
    static constexpr int kBufferFrames = 512;

private:
    SdlAudioBackend() = default;
    static void callback(void* userdata, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 = none
    std::string driver_;
    std::atomic<std::uint64_t> framesRendered_{0};
};

}  // namespace engine
