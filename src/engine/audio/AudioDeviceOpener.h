// AudioDeviceOpener: opens a sound device on a worker thread, so that looking for one (a tenth of
// a second or more, longest where there is no sound card) runs beside the window's creation.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

namespace engine {

class AudioDeviceOpener {
public:
    // Opens a device; nullptr with `error` set when there is none.
    using OpenFunction = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;

    // Starts opening at once (on the caller's thread at take() where no thread can be had).
    explicit AudioDeviceOpener(OpenFunction open);
    // Waits for the worker; a device opened and never taken is closed.
    ~AudioDeviceOpener();
    AudioDeviceOpener(const AudioDeviceOpener&) = delete;
    AudioDeviceOpener& operator=(const AudioDeviceOpener&) = delete;

    // The worker has finished (or there is none): take() returns without waiting for one.
    bool ready() const;
    // Waits for the worker and hands over the device, or nullptr with error() saying why.
    std::unique_ptr<AudioBackend> take();
    const std::string& error() const { return error_; }

private:
    std::string error_;
    std::future<std::unique_ptr<AudioBackend>> opening_;
};

}  // namespace engine
