// Keys between frames: a tap shorter than a frame is seen once, as a press and as down; the
// wheel likewise counts for the frame it turned in.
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

TEST(Input, TheWheelAddsUpItsNotchesForOneFrame) {
    engine::Input input;
    input.addWheel(1.0f);
    input.addWheel(2.0f);
    input.addWheel(-0.5f);
    EXPECT_FLOAT_EQ(input.wheel(), 2.5f);
    input.endFrame();
    EXPECT_FLOAT_EQ(input.wheel(), 0.0f);
}
