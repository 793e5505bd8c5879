// AudioMixer: the engine-wide sound service: mixes every playing source, pauses and resumes all
// of them, names the clips the game gives it and owns the output backend.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDeviceOpener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioMixer : public EngineSystem {
public:
    // Starts with an empty library on the silent backend; the game adds its clips (addClip).
    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;

    // Pauses every source in place (a paused source resumes where it stopped), apart from those
    // with ignorePause. Engine-wide: it outlasts scene changes.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // The host's own hold (the window lost focus), kept apart from the game's pause so that
    // neither can end the other's: sound plays only while both are off. ignorePause applies.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    // Linear volume of a category, 0..1 (clamped), applied on top of each source's volume.
    void setCategoryVolume(AudioCategory category, float volume);
    float categoryVolume(AudioCategory category) const;
    // Linear volume of the whole mix, 0..1 (clamped).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // The host's lowering of the whole mix (the window is in the background), 0..1 (clamped), 1
    // none; kept apart from the master volume so that neither overwrites the other.
    void setDuck(float gain);
    float duck() const { return duck_; }

    // The library. clip() logs an unknown name and returns nullptr, which sources ignore.
    AudioClipRef clip(std::string_view name) const;
    bool hasClip(std::string_view name) const;
    // Adds a clip under its name, replacing one of the same name.
    void addClip(AudioClipRef clip);
    std::vector<std::string> clipNames() const;

    // Switches to the sound card. False, with the reason logged, when there is no audio device;
    // playback then goes on silently. True at once when already there.
    bool useSdlBackend();
    // The same on a worker thread: looking for a sound card takes a tenth of a second or more
    // (longest where there is none), which the window's creation need not wait for. Playback goes
    // on silently meanwhile and switches to the card at the start of the first frame after it is
    // open, each voice where it had got to; without a card the mixer stays silent, logged as
    // useSdlBackend logs it.
    void openSdlBackendInBackground();
    // The same with another device (tests open one of their own).
    void openBackendInBackground(AudioDeviceOpener::OpenFunction open);
    bool openingBackend() const { return opener_ != nullptr; }
    // Waits for a device being opened and switches to it; false when none was being opened or
    // it could not be opened.
    bool finishOpeningBackend();
    // Back to no device (headless runs, or before the window host closes SDL); a device being
    // opened is waited for first.
    void useSilentBackend();
    // Any backend; nullptr means the silent one. Playing sounds carry on from where they are. A
    // device being opened is waited for and closed unused.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }

    // Sources currently registered (active and enabled) and voices handed over last frame.
    std::size_t sourceCount() const { return sources_.size(); }
    std::size_t voiceCount() const { return commands_.size(); }

    // Frame hooks: the voices go out at the end of each frame (and again at its start, for
    // changes made between frames); at the start the silent backend plays the frame's real
    // time forward and the renderer's reports come back to the sources.
    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override;

private:
    friend class AudioSource;
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void applyReports();
    void replaceBackend(std::unique_ptr<AudioBackend> backend);
    // Switches to `device`, or logs `error` and stays as it is when there is none.
    bool takeDevice(std::unique_ptr<AudioBackend> device, const std::string& error);
    void publish();

    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<AudioDeviceOpener> opener_;  // a device being opened on a worker thread
    std::map<std::string, AudioClipRef, std::less<>> library_;
    std::vector<AudioSource*> sources_;
    std::unordered_map<std::uint32_t, AudioSource*> sourcesById_;
    std::array<float, kAudioCategoryCount> categoryVolumes_{1.0f, 1.0f, 1.0f};
    float masterVolume_ = 1.0f;
    float duck_ = 1.0f;
    bool paused_ = false;
    bool suspended_ = false;
    bool warnedVoiceLimit_ = false;

    std::vector<VoiceCommand> commands_;
    std::vector<VoiceReport> reports_;
    std::vector<const AudioClip*> held_;
    // Every clip the renderer may read: what was sent last and what it still plays.
    std::vector<AudioClipRef> retained_;
};

}  // namespace engine
