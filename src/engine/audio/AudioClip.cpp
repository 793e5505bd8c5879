/*
 * Holds samples that are checked once at construction, or a function that makes them on first use.
 * A clip made later keeps the result in sound_ and forwards reads to it, so callers need not know
 * which kind they hold. Until then a known shape is answered from the clip's own fields. Making
 * happens under call_once, and made_ then lets readers on any thread go straight to the finished
 * sound.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : AudioClip(std::move(name), channels, std::move(samples), 0, static_cast<std::size_t>(-1)) {}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, std::size_t loopStart,
                     std::size_t loopEnd)
    : name_(std::move(name)) {
    if (channels != 1 && channels != 2) {
        Log::error("audio", "clip '{}': {} channels (only 1 or 2 are played); the clip is empty", name_, channels);
        // Returning here leaves the member defaults: one channel, no samples and no frames.
        return;
    }
    // Seven samples in two channels would leave half a frame, for example, while six make three
    // frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::error("audio", "clip '{}': {} samples is not a whole number of {}-channel frames; the clip is empty",
                   name_, samples.size(), channels);
        return;
    }
    channels_ = channels;
    // A NaN or infinity would poison every later sample of the mix, so it becomes silence here.
    std::size_t bad = 0;
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++bad;
        }
    }
    if (bad > 0) {
        Log::warn("audio", "clip '{}': {} samples were not finite and are silenced", name_, bad);
    }
    samples_ = std::move(samples);
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
    const bool wholeClip = loopStart == 0 && loopEnd == static_cast<std::size_t>(-1);
    if (!wholeClip && (loopStart >= loopEnd || loopEnd > frames_)) {
        Log::warn("audio", "clip '{}': loop [{}, {}) lies outside its {} frames; the whole clip loops", name_,
                  loopStart, loopEnd, frames_);
    }
    // loopEnd is exclusive and may equal the frame count: in a clip of 100 frames [10, 100) is
    // kept, while [10, 101) becomes [0, 100).
    if (wholeClip || loopStart >= loopEnd || loopEnd > frames_) {
        loopStart_ = 0;
        loopEnd_ = frames_;
    } else {
        loopStart_ = loopStart;
        loopEnd_ = loopEnd;
    }
}

std::shared_ptr<const AudioClip> AudioClip::later(std::string name,
                                                 std::function<std::shared_ptr<const AudioClip>()> make) {
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->make_ = make ? std::move(make) : [] { return std::shared_ptr<const AudioClip>(); };
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::later(std::string name, Shape shape,
                                                 std::function<std::shared_ptr<const AudioClip>()> make) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    // A non-empty make_ is what marks a clip as made later. Left null, sound() would answer with
    // this clip itself, which has the announced frames but no samples to read.
    clip->make_ = make ? std::move(make) : [] { return std::shared_ptr<const AudioClip>(); };
    clip->shapeKnown_ = true;
    clip->channels_ = shape.channels;
    clip->frames_ = shape.frames;
    clip->loopStart_ = shape.loopStart;
    clip->loopEnd_ = shape.loopEnd;
    return clip;
}

const AudioClip& AudioClip::madeSound() const {
    if (made_.load(std::memory_order_acquire)) {
        return sound_->sound();  // read by the mixing loop for every sample: no call_once there
    }
    // Threads arriving together wait here until one has made the sound. If make_ throws, the flag
    // stays unset and the next call tries again.
    std::call_once(once_, [this] {
        sound_ = make_();
        if (!sound_) {
            // An empty clip stands in for a null result, so the reads below and later ones always
            // have an object.
            sound_ = std::make_shared<const AudioClip>(name_, 1, std::vector<float>{});
        } else if (sound_->name() != name_) {
            Log::warn("audio", "clip '{}' was made as '{}'", name_, sound_->name());
        }
        // make_ may itself give a clip made later; sound() follows through to the one holding
        // samples, making it now.
        const AudioClip& made = sound_->sound();
        if (shapeKnown_ && (made.channels_ != channels_ || made.frames_ != frames_ || made.loopStart_ != loopStart_ ||
                            made.loopEnd_ != loopEnd_)) {
            Log::warn("audio", "clip '{}' was made with another shape than it was announced with", name_);
        }
        // Stored last, with release order: a thread that reads true with acquire skips call_once
        // and must find sound_ complete.
        made_.store(true, std::memory_order_release);
    });
    return sound_->sound();
}

float AudioClip::peak() const {
    float p = 0.0f;
    // Reading the samples makes the sound if it does not exist yet; an empty clip gives 0.
    for (float s : samples()) {
        p = std::max(p, std::abs(s));
    }
    return p;
}

}  // namespace engine
