// Helpers of the audio tests: an engine with one speaker object, and clips whose samples are
// known so the mix can be checked value by value.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OfflineAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace audiotest {

inline constexpr double kFrameTime = 1.0 / 60.0;                       // s
inline constexpr int kFramesPerTick = engine::kAudioSampleRate / 60;   // audio frames in one game frame

// An engine whose active scene holds one object "Speaker" with an AudioSource.
class AudioRig {
public:
    AudioRig() {
        engine::Log::setEcho(false);
        engine_.scenes().registerScene(0, "audio", [this](engine::Scene& s) {
            speakerObject_ = &s.createObject("Speaker");
            speaker_ = &speakerObject_->add<engine::AudioSource>();
        });
        engine_.scenes().registerScene(1, "other", [](engine::Scene& s) { s.createObject("Empty"); });
        engine_.scenes().loadSceneNow(0);
    }
    ~AudioRig() { engine::Log::setEcho(true); }

    engine::Engine& engine() { return engine_; }
    engine::AudioMixer& mixer() { return engine_.system<engine::AudioMixer>(); }
    engine::AudioSource& speaker() { return *speaker_; }
    engine::Object& speakerObject() { return *speakerObject_; }
    engine::Scene& scene() { return *engine_.activeScene(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.frame(kFrameTime);
        }
    }
    // Swaps in an offline backend and returns it, so a test can listen to the mix.
    engine::OfflineAudioBackend& listen() {
        auto owned = std::make_unique<engine::OfflineAudioBackend>();
        auto* offline = owned.get();
        mixer().setBackend(std::move(owned));
        return *offline;
    }

private:
    engine::Engine engine_;
    engine::Object* speakerObject_ = nullptr;
    engine::AudioSource* speaker_ = nullptr;
};

// Every sample `value` (both channels of a stereo clip hold `value` and `right`).
inline engine::AudioClipRef constantClip(float value, std::size_t frames, int channels = 1, float right = 0.0f) {
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        s[f * static_cast<std::size_t>(channels)] = value;
        if (channels == 2) {
            s[f * 2 + 1] = right;
        }
    }
    return std::make_shared<const engine::AudioClip>("constant", channels, std::move(s));
}

// Sample n is n * step: linear interpolation reads it back exactly at any fractional position.
inline engine::AudioClipRef rampClip(std::size_t frames, float step) {
    std::vector<float> s(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        s[f] = static_cast<float>(f) * step;
    }
    return std::make_shared<const engine::AudioClip>("ramp", 1, std::move(s));
}

inline engine::AudioClipRef secondsClip(double seconds) {
    return constantClip(0.1f, static_cast<std::size_t>(seconds * engine::kAudioSampleRate));
}

}  // namespace audiotest
