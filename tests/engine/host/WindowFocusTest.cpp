// Tests of WindowHost's focus handling through its event seam (no window needed): losing the
// focus or being minimised pauses the run and lowers the sound; coming back restores both.
#include "engine/host/WindowHost.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFocus, LosingTheFocusPausesTheRunAndLowersTheSoundUntilItComesBack) {
    engine::Engine e;
    e.system<engine::AudioMixer>();  // the game installs its mixer before the window opens
    engine::WindowHost host(e, engine::WindowOptions{.sound = false});
    e.time().setTimeScale(1.0f);
    host.focusChanged(true);  // the window is shown with the focus
    host.focusChanged(false);
    EXPECT_TRUE(host.pausedByFocus());
    EXPECT_EQ(e.time().timeScale(), 0.0f);
    // Lowered, still playing: the music goes on quietly in the background.
    EXPECT_FALSE(e.system<engine::AudioMixer>().suspended());
    EXPECT_FLOAT_EQ(e.system<engine::AudioMixer>().duck(), engine::WindowHost::kBackgroundVolume);
    host.focusChanged(false);  // minimised after losing the focus: still one pause
    host.focusChanged(true);
    EXPECT_FALSE(host.pausedByFocus());
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(e.system<engine::AudioMixer>().duck(), 1.0f);
}

TEST(WindowFocus, APauseTheGameChoseMeanwhileIsKept) {
    engine::Engine e;
    engine::WindowHost host(e, engine::WindowOptions{.sound = false});
    e.time().setTimeScale(0.5f);  // slow motion when the focus went
    host.focusChanged(true);
    host.focusChanged(false);
    e.time().setTimeScale(0.25f);  // the game changed the time scale while we were away
    host.focusChanged(true);
    EXPECT_EQ(e.time().timeScale(), 0.25f);
}

TEST(WindowFocus, AHostToldNotToPauseKeepsRunning) {
    engine::Engine e;
    e.system<engine::AudioMixer>();
    engine::WindowHost host(e, engine::WindowOptions{.pauseOnFocusLoss = false, .sound = false});
    host.focusChanged(true);
    host.focusChanged(false);
    EXPECT_FALSE(host.pausedByFocus());
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(e.system<engine::AudioMixer>().duck(), 1.0f);
}

}  // namespace
