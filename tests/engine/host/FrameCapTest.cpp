// Tests of WindowHost::pacedFrameRate: the player's frame cap bounds the game's own target.
#include "engine/host/WindowHost.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameCap, BoundsTheGamesTargetFromAbove) {
    struct Case {
        int gameTarget, cap, paced;
    };
    const Case cases[] = {
        {0, 0, 0},       // neither: vsync alone paces
        {0, 144, 144},   // the game sets none: the cap stands in
        {60, 30, 30},    // the cap is lower: it wins
        {60, 144, 60},   // the cap is higher: the game's target stays
        {60, 0, 60},     // no cap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::WindowHost::pacedFrameRate(c.gameTarget, c.cap), c.paced)
            << "game " << c.gameTarget << ", cap " << c.cap;
    }
}

}  // namespace
