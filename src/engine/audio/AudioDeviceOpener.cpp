#include "engine/audio/AudioDeviceOpener.h"

#include <chrono>

namespace engine {

AudioDeviceOpener::AudioDeviceOpener(OpenFunction open)
    // error_ is written by the worker only, and read after take() has joined it.
    : opening_(std::async(std::launch::async, [this, open = std::move(open)] { return open(error_); })) {}

AudioDeviceOpener::~AudioDeviceOpener() {
    if (opening_.valid()) {
        opening_.wait();
    }
}

bool AudioDeviceOpener::ready() const {
    return !opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<AudioBackend> AudioDeviceOpener::take() { return opening_.valid() ? opening_.get() : nullptr; }

}  // namespace engine
