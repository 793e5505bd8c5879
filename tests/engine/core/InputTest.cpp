// Keys between frames: a tap shorter than a frame is seen once, as a press and as down.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

TEST(Input, ATapBetweenTwoFramesReadsAsDownForOneFrame) {
    engine::Input input;
    input.setKey("P", true);
    input.setKey("P", false);
    EXPECT_FALSE(input.keyHeld("P"));
    EXPECT_TRUE(input.keyPressed("P"));
    EXPECT_TRUE(input.keyReleased("P"));
    EXPECT_TRUE(input.keyHeldOrTapped("P"));
    input.endFrame();
    EXPECT_FALSE(input.keyHeldOrTapped("P")) << "once only";

    input.setButton("start", true);
    EXPECT_TRUE(input.buttonHeldOrTapped("start"));
    input.endFrame();
    EXPECT_TRUE(input.buttonHeldOrTapped("start")) << "a held button stays down";
    input.setButton("start", false);
    EXPECT_FALSE(input.buttonHeldOrTapped("start"));
}
