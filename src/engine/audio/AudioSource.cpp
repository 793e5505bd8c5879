/*
 * Keeps the list of voices a source wants heard and makes no sound itself: the mixer reads main_
 * and oneShots_ at each publish and updates their positions from the renderer's reports. Playing
 * needs the mixer pointer that onEnable() sets and onDisable() or onDestroy() clears.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Sources may be made by the background scene loader, so ids come from an atomic counter.
std::atomic<std::uint32_t> nextSourceId{1};
}  // namespace

// Relaxed order is enough, since the ids only have to differ.
AudioSource::AudioSource() : id_(nextSourceId.fetch_add(1, std::memory_order_relaxed)) {}

bool AudioSource::canPlay(const AudioClipRef& what, const char* operation) const {
    if (!isActiveAndEnabled() || mixer_ == nullptr) {
        Log::warn("audio", "{} on '{}' ignored: the source is not active and enabled", operation, object().path());
        return false;
    }
    if (!what || what->empty()) {
        Log::warn("audio", "{} on '{}' ignored: no clip, or an empty one", operation, object().path());
        return false;
    }
    return true;
}

// The fresh key makes the renderer start a new voice at frame 0 and fade out the old one, even for
// the same clip.
void AudioSource::startMain() { main_ = Voice{nextKey(), clip, 0.0, 1.0f}; }

void AudioSource::play() {
    if (canPlay(clip, "play")) {
        paused_ = false;
        startMain();
    }
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!canPlay(oneShot, "playOneShot")) {
        return;
    }
    if (oneShots_.size() >= kMaxOneShots) {
        // New one-shots go to the back, so the front is the oldest.
        oneShots_.erase(oneShots_.begin());
    }
    oneShots_.push_back(Voice{nextKey(), oneShot, 0.0, std::clamp(volumeScale, 0.0f, 1.0f)});
}

void AudioSource::stop() {
    // The renderer fades these voices out once the next publish lacks their keys.
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return main_.has_value() || !oneShots_.empty(); }

double AudioSource::time() const { return main_ ? main_->position / kAudioSampleRate : 0.0; }

void AudioSource::onEnable() {
    mixer_ = &engine().system<AudioMixer>();
    mixer_->addSource(*this);
    // Tested here rather than through canPlay(), so a source without a clip is enabled without a
    // warning.
    if (playOnEnable && clip && !clip->empty()) {
        startMain();
    }
}

void AudioSource::onDisable() {
    stop();
    if (mixer_ != nullptr) {
        mixer_->removeSource(*this);
        mixer_ = nullptr;
    }
}

void AudioSource::onDestroy() {
    stop();
    // Already null if onDisable() ran before, so the source is removed once.
    if (mixer_ != nullptr) {
        mixer_->removeSource(*this);
        mixer_ = nullptr;
    }
}

}  // namespace engine
