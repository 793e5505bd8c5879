// The sound-card backend through SDL's dummy driver (CI has no sound card), and the fall-back
// when SDL finds no audio at all.
#include "AudioTestSupport.h"

#include "engine/audio/SdlAudioBackend.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace audiotest;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverOverride {
public:
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            old_ = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        if (old_) {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST(SdlAudioBackend, PlaysThroughTheDeviceThreadOnTheDummyDriver) {
    AudioDriverOverride driver("dummy");
    AudioRig rig;
    if (!rig.mixer().useSdlBackend()) {
        GTEST_SKIP() << "this SDL build has no dummy audio driver";
    }
    EXPECT_STREQ(rig.mixer().backendName(), "sdl");
    EXPECT_TRUE(rig.mixer().useSdlBackend()) << "already open";
    auto* sdl = dynamic_cast<engine::SdlAudioBackend*>(&rig.mixer().backend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->driver(), "dummy");

    auto& s = rig.speaker();
    const engine::AudioClipRef beep = secondsClip(0.1);
    s.clip = beep;
    s.play();
    // The device thread plays the clip in real time and its end comes back to the source. The
    // deadline is only there so that a broken hand-off fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        rig.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s.isPlaying());
    EXPECT_GE(sdl->framesRendered(), beep->frames());

    // Pause and back to silent while the device runs: nothing may crash or leak.
    rig.mixer().setPaused(true);
    s.clip = secondsClip(0.5);
    s.loop = true;
    s.play();
    rig.frames(3);
    rig.mixer().useSilentBackend();
    EXPECT_STREQ(rig.mixer().backendName(), "silent");
    EXPECT_TRUE(s.isPlaying());
}

TEST(SdlAudioBackend, WithoutAudioTheMixerStaysSilentAndSaysWhy) {
    AudioDriverOverride driver("no-such-driver");
    AudioRig rig;
    engine::Log::clear();
    EXPECT_FALSE(rig.mixer().useSdlBackend());
    EXPECT_TRUE(engine::Log::contains("[audio]") || engine::Log::contains("audio"));
    EXPECT_TRUE(engine::Log::contains("sound stays off"));
    EXPECT_STREQ(rig.mixer().backendName(), "silent");
    // Playback goes on, silently, by game frames.
    auto& s = rig.speaker();
    s.clip = secondsClip(0.1);
    s.play();
    rig.frames(7);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
