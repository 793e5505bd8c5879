// AudioClip: an immutable piece of sound (mono or stereo float samples at the engine's rate) that
// sources play and the mixer's library names.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Every clip and the output run at this one rate, so playback never needs a rate conversion
// beyond the source's pitch.
inline constexpr int kAudioSampleRate = 44100;  // frames per second

class AudioClip {
public:
    // What a clip made later will be, known before its sound is made: a silent mixer (headless
    // runs, the level validation) only moves voices along their clips and needs no more.
    struct Shape {
        int channels = 1;
        std::size_t frames = 0;
        std::size_t loopStart = 0;
        std::size_t loopEnd = 0;
    };

    // `samples` are interleaved when `channels` is 2. A channel count other than 1 or 2, or a
    // sample count that is not a whole number of frames, is logged and gives an empty clip; loop
    // points out of range are logged and fall back to the whole clip.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    AudioClip(std::string name, int channels, std::vector<float> samples, std::size_t loopStart,
              std::size_t loopEnd);

    // A clip whose sound is made by `make` the first time anything but its name is read (from any
    // thread, once): a library can name sounds it may never play without paying to make them.
    // `make` must give a clip of the same name; a null one makes this clip empty.
    static std::shared_ptr<const AudioClip> later(std::string name, std::function<std::shared_ptr<const AudioClip>()> make);
    // The same with its shape known: channels, frames, emptiness, length and loop points are
    // answered from `shape` and only the samples (and the peak) make the sound. A made sound of
    // another shape is logged; from then on the made sound answers.
    static std::shared_ptr<const AudioClip> later(std::string name, Shape shape,
                                                  std::function<std::shared_ptr<const AudioClip>()> make);

    const std::string& name() const { return name_; }
    // Whether the sound exists yet (always for a clip made with its samples).
    bool made() const { return !make_ || made_.load(std::memory_order_acquire); }
    int channels() const { return shaped().channels_; }
    std::size_t frames() const { return shaped().frames_; }
    bool empty() const { return shaped().frames_ == 0; }
    // Length, s.
    double length() const { return static_cast<double>(frames()) / kAudioSampleRate; }
    const std::vector<float>& samples() const { return sound().samples_; }
    // The looped stretch [loopStart, loopEnd) in frames; the whole clip unless set.
    std::size_t loopStart() const { return shaped().loopStart_; }
    std::size_t loopEnd() const { return shaped().loopEnd_; }

    // Sample of `channel` (0 or 1; a mono clip answers the same for both) at `frame`.
    float sample(std::size_t frame, int channel) const {
        const AudioClip& s = sound();
        return s.samples_[frame * static_cast<std::size_t>(s.channels_) +
                          static_cast<std::size_t>(s.channels_ == 2 ? channel : 0)];
    }
    // Largest absolute sample value (0..).
    float peak() const;

private:
    std::string name_;
    int channels_ = 1;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
    std::size_t loopStart_ = 0;
    std::size_t loopEnd_ = 0;

    // A clip made later: the clip holding its sound once made.
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    const AudioClip& sound() const { return make_ ? madeSound() : *this; }
    const AudioClip& madeSound() const;
    // Where the shape is read from: this clip while a known shape stands in for the sound.
    const AudioClip& shaped() const { return shapeKnown_ && !made() ? *this : sound(); }
    bool shapeKnown_ = false;
    std::function<std::shared_ptr<const AudioClip>()> make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{false};
    mutable std::shared_ptr<const AudioClip> sound_;
};

// Clips are shared by sources, the library and the audio thread, and never change once made.
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
