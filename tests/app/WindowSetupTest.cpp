// Tests of app::windowOptionsFor: the stored display settings open the window, the command line
// overrides them for one run, and a scripted run does not pause when its window loses the focus.
#include "app/WindowSetup.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderQuality;
using engine::WindowMode;

game::DisplaySettings storedChoices() {
    return game::DisplaySettings{.mode = WindowMode::Fullscreen, .windowWidth = 1600, .windowHeight = 900,
                                 .vsync = false, .frameCap = 144, .showFrameRate = true, .quality = RenderQuality::Low,
                                 .uiScale = 150};
}

TEST(WindowSetup, TheStoredSettingsOpenTheWindow) {
    const engine::WindowOptions w = app::windowOptionsFor(app::Options{}, storedChoices());
    EXPECT_EQ(w.mode, WindowMode::Fullscreen);
    EXPECT_EQ(w.width, 1600);
    EXPECT_EQ(w.height, 900);
    EXPECT_FALSE(w.vsync);
    EXPECT_EQ(w.frameCap, 144);
    EXPECT_TRUE(w.showFrameRate);
    EXPECT_EQ(w.quality, RenderQuality::Low);
    EXPECT_FLOAT_EQ(w.uiScale, 1.5f);
    EXPECT_FLOAT_EQ(app::windowOptionsFor(app::Options{}, game::DisplaySettings{}).uiScale, 0.0f);  // auto
    EXPECT_TRUE(w.pauseOnFocusLoss);
    EXPECT_TRUE(app::remembersWindowSize(app::Options{}));
}

TEST(WindowSetup, TheCommandLineWinsForOneRun) {
    app::Options o;
    o.windowWidth = 800;
    o.windowHeight = 600;
    o.display = "windowed";
    o.vsync = "on";
    o.frameCap = 0;
    o.quality = "high";
    o.uiScale = 75;
    const engine::WindowOptions w = app::windowOptionsFor(o, storedChoices());
    EXPECT_EQ(w.mode, WindowMode::Windowed);
    EXPECT_EQ(w.width, 800);
    EXPECT_EQ(w.height, 600);
    EXPECT_TRUE(w.vsync);
    EXPECT_EQ(w.frameCap, 0);
    EXPECT_EQ(w.quality, RenderQuality::High);
    EXPECT_FLOAT_EQ(w.uiScale, 0.75f);
    // A size chosen for one run is not the player's to keep.
    EXPECT_FALSE(app::remembersWindowSize(o));
}

TEST(WindowSetup, AScriptedRunDoesNotPauseOnFocusLoss) {
    app::Options o;
    o.script = "drive.txt";
    EXPECT_FALSE(app::windowOptionsFor(o, game::DisplaySettings{}).pauseOnFocusLoss);
    EXPECT_FALSE(app::remembersWindowSize(o));
}

}  // namespace
