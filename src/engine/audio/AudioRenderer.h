// AudioRenderer: the audio thread's half of the mixer: the voices it plays, the hand-off of each
// frame's voice list from the main thread, and the mixing of those voices into stereo frames.
#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

// One sounding clip as the main thread wants it this frame.
struct VoiceCommand {
    std::uint64_t key = 0;            // source id and play serial; a key the renderer has not seen starts a voice
    const AudioClip* clip = nullptr;  // kept alive by the mixer while the renderer may read it
    double position = 0.0;            // frames into the clip where a new voice starts
    float gain = 1.0f;                // linear gain, 0..1
    float pitch = 1.0f;               // clip frames advanced per output frame, 0.01..4
    bool loop = false;                // wraps inside the clip's loop points instead of ending
    bool ignorePause = false;         // keeps sounding while everything else is paused
    bool held = false;                // paused by its own source, whatever the global pause
};

// What the renderer last reported about a voice.
struct VoiceReport {
    std::uint64_t key = 0;
    double position = 0.0;  // frames into the clip
    bool ended = false;     // a non-looping voice ran past its last frame
};

// Soft saturation of the summed mix: exact below the knee, so single sources come out untouched,
// and smoothly approaching (never reaching) full scale above it.
float softClip(float x);

class AudioRenderer {
public:
    static constexpr int kMaxVoices = 64;     // voices the main thread may hand over at once
    static constexpr int kMaxReleasing = 32;  // stopped voices still fading out
    static constexpr double kFadeSeconds = 0.005;  // fade on pause, resume and stop; keeps them click-free

    AudioRenderer() = default;
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // Main thread. Hands over this frame's voices (at most kMaxVoices are taken) and the pause
    // state. `held` receives every clip the audio thread may still read until the next publish:
    // the caller keeps those and the ones it just sent alive.
    void publish(std::span<const VoiceCommand> voices, bool paused, std::vector<const AudioClip*>& held);
    // Main thread. The latest report of every voice the renderer plays.
    void collect(std::vector<VoiceReport>& out);

    // Audio thread (or the main thread for the silent and offline backends). Overwrites `out`
    // with `frames` interleaved stereo frames and plays the voices forward. Never allocates and
    // never waits for the main thread: when the hand-off is busy it mixes what it already has.
    void render(float* out, int frames);
    // Plays the voices forward by `frames` without making sound (the silent backend).
    void advance(std::int64_t frames);

private:
    struct Voice {
        std::uint64_t key = 0;
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float gain = 0.0f;
        float targetGain = 0.0f;
        float pitch = 1.0f;
        float fade = 1.0f;  // 0..1, follows pause, resume and stop
        bool loop = false;
        bool ignorePause = false;
        bool held = false;
        bool ended = false;
        bool releasing = false;  // no longer wanted: fades to silence and goes
    };
    static constexpr int kBankSize = kMaxVoices + kMaxReleasing;
    using Bank = std::array<Voice, kBankSize>;

    void acquire();
    void merge();
    void report();
    void removeFinished();
    void mixVoice(Voice& v, float* out, int frames) const;
    bool frozen(const Voice& v) const { return v.held || (paused_ && !v.ignorePause); }

    // Shared with the main thread, under mutex_.
    std::mutex mutex_;
    std::array<VoiceCommand, kMaxVoices> pending_{};
    int pendingCount_ = 0;
    bool pendingPaused_ = false;
    std::uint64_t pendingSerial_ = 0;
    std::array<VoiceReport, kBankSize> reports_{};
    int reportCount_ = 0;
    std::array<const AudioClip*, kBankSize> heldClips_{};
    int heldCount_ = 0;

    // The render side's own state.
    Bank banks_[2]{};
    int bank_ = 0;
    int voiceCount_ = 0;
    std::uint64_t consumedSerial_ = 0;
    bool paused_ = false;
};

}  // namespace engine
