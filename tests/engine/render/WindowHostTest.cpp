#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/WindowHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WindowHost, WithoutADisplayCreateSaysSoAndReturnsFalse) {
    // SDL's offscreen driver is what it falls back to where no display exists; a player would
    // see nothing, so the host refuses it unless asked to allow it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::clear();
    engine::Engine e;
    engine::WindowHost host(e, 1280, 720, false);
    EXPECT_FALSE(host.create());
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(host.created());
    EXPECT_TRUE(engine::Log::contains("no display to open a window on"));
    EXPECT_TRUE(engine::Log::contains("--headless"));

    // Nothing else works on a host without a window, and nothing crashes.
    EXPECT_FALSE(host.runFrame());
    std::string error;
    EXPECT_FALSE(host.screenshot("/tmp/never.png", error));
    EXPECT_NE(error.find("no window"), std::string::npos);
    EXPECT_FALSE(host.headless());
}
