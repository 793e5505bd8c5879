// AudioSource: a component that plays clips through the engine's mixer: one clip from its start,
// any number of overlapping one-shots, at its own volume, pitch and category.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class AudioMixer;

// The mixer scales each category by its own volume, so settings can turn music and interface
// sounds up or down apart from everything else.
enum class AudioCategory { Music, Interface, Effects };
inline constexpr int kAudioCategoryCount = 3;

class AudioSource : public Component {
public:
    AudioClipRef clip;                                // what play() starts; a new clip takes effect at the next play()
    float volume = 1.0f;                              // linear, 0..1 (clamped), applied to playing sounds each frame
    float pitch = 1.0f;                               // playback rate, 0.01..4 (clamped), 1 = as made; also shifts the tone
    bool loop = false;                                // play() repeats the clip's loop until stop()
    bool playOnEnable = false;                        // play() each time the source becomes active and enabled
    bool ignorePause = false;                         // keeps sounding while the mixer is paused
    AudioCategory category = AudioCategory::Effects;  // which of the mixer's category volumes applies

    AudioSource();

    // Starts `clip` from its beginning, replacing what play() started before; one-shots go on.
    // Logged and ignored while the source is not active and enabled, or without a clip.
    void play();
    // Plays `oneShot` once on top of whatever sounds, at volume × volumeScale (0..1), with the
    // source's pitch; it never loops. Same conditions as play().
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    // Silences the play() clip and every one-shot.
    void stop();
    // Holds this source's sounds in place until unPause() (or play(), which also restarts).
    void pause();
    void unPause();
    bool isPaused() const { return paused_; }
    // True while the play() clip or a one-shot sounds; paused sounds count as playing.
    bool isPlaying() const;
    // Position of the play() clip, s; 0 when it is not playing.
    double time() const;

    // A disabled or deactivated source stops; enabling it again plays only with playOnEnable.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // At most this many one-shots per source sound at once; a further one replaces the oldest.
    static constexpr std::size_t kMaxOneShots = 8;

private:
    friend class AudioMixer;

    struct Voice {
        std::uint64_t key = 0;  // source id in the high half, play serial in the low half
        AudioClipRef clip;
        double position = 0.0;  // frames, as the renderer last reported it
        float volumeScale = 1.0f;
    };

    bool canPlay(const AudioClipRef& what, const char* operation) const;
    std::uint64_t nextKey() { return (static_cast<std::uint64_t>(id_) << 32) | ++serial_; }
    void startMain();

    std::uint32_t id_ = 0;
    std::uint32_t serial_ = 0;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    AudioMixer* mixer_ = nullptr;  // set while registered with the mixer
    bool paused_ = false;
};

}  // namespace engine
