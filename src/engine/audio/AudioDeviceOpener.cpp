#include "engine/audio/AudioDeviceOpener.h"

#include <chrono>

namespace engine {

AudioDeviceOpener::AudioDeviceOpener(OpenFunction open)
    // error_ is written by the worker only, and read after take() has joined it. Where no thread
    // can be had, the device is opened when it is taken, on the caller's thread.
    : opening_(std::async(std::launch::async | std::launch::deferred,
                          [this, open = std::move(open)] { return open(error_); })) {}

AudioDeviceOpener::~AudioDeviceOpener() {
    // A worker is waited for; a deferred open that was never taken is not started just to close.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
        opening_.wait();
    }
}

bool AudioDeviceOpener::ready() const {
    // Deferred (no thread could be had): take() opens it at once.
    return !opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

std::unique_ptr<AudioBackend> AudioDeviceOpener::take() { return opening_.valid() ? opening_.get() : nullptr; }

}  // namespace engine
