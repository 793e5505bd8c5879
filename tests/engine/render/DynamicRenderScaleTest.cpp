// The dynamic render scale: slow frames lower the 3D view's scale, fast ones raise it slowly,
// within its bounds, and lone spikes or frames near the budget leave it alone.
#include "engine/render/DynamicRenderScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kBudget = 1.0 / 60.0;
constexpr double kSlow = 0.030;
constexpr double kFast = 0.008;
constexpr double kNear = 0.015;  // under the budget but not by a quarter

float scaleAfter(engine::DynamicRenderScale& scale, double frame, int count) {
    for (int i = 0; i < count; ++i) {
        scale.addFrame(frame);
    }
    return scale.scale();
}

TEST(DynamicRenderScale, SlowFramesLowerItToTheLowestAndNoFurther) {
    engine::DynamicRenderScale scale;
    EXPECT_FLOAT_EQ(scale.scale(), 0.7f);
    EXPECT_FALSE(scale.addFrame(kSlow));
    EXPECT_FALSE(scale.addFrame(kSlow));
    EXPECT_TRUE(scale.addFrame(kSlow));  // the third slow frame running
    EXPECT_FLOAT_EQ(scale.scale(), 0.65f);
    EXPECT_FLOAT_EQ(scaleAfter(scale, kSlow, 500), 0.5f);
}

TEST(DynamicRenderScale, FastFramesRaiseItSlowlyToTheHighest) {
    engine::DynamicRenderScale scale;
    scaleAfter(scale, kSlow, 500);
    ASSERT_FLOAT_EQ(scale.scale(), 0.5f);
    // 90 fast frames running for one rise of 0.025.
    EXPECT_FLOAT_EQ(scaleAfter(scale, kFast, 89), 0.5f);
    EXPECT_FLOAT_EQ(scaleAfter(scale, kFast, 1), 0.525f);
    EXPECT_FLOAT_EQ(scaleAfter(scale, kFast, 5000), 0.7f);
}

TEST(DynamicRenderScale, SpikesAndFramesNearTheBudgetLeaveItAlone) {
    struct Case {
        const char* what;
        std::vector<double> pattern;  // repeated
        float expected;               // starting from 0.6 (two rises short of the top)
    };
    const std::vector<Case> cases = {
        {"one slow frame in three", {kSlow, kFast, kFast}, 0.6f},
        {"two slow frames in a row, then a fast one", {kSlow, kSlow, kFast}, 0.6f},
        {"frames just under the budget", {kNear}, 0.6f},
        {"fast frames broken by one near the budget", [] {
             std::vector<double> p(89, kFast);
             p.push_back(kNear);
             return p;
         }(), 0.6f},
    };
    for (const Case& c : cases) {
        engine::DynamicRenderScale::Options options;
        options.budget = kBudget;
        engine::DynamicRenderScale scale(options);
        scaleAfter(scale, kSlow, 10);  // two drops (3 slow, 4 settling, 3 slow): 0.6
        scaleAfter(scale, kNear, 10);  // past the settling frames
        ASSERT_FLOAT_EQ(scale.scale(), 0.6f) << c.what;
        for (int i = 0; i < 600; ++i) {
            scale.addFrame(c.pattern[i % c.pattern.size()]);
        }
        EXPECT_FLOAT_EQ(scale.scale(), c.expected) << c.what;
    }
}

TEST(DynamicRenderScale, BoundsAreKeptInOrder) {
    // A lowest above the highest is lifted to it: the scale cannot move at all.
    engine::DynamicRenderScale scale({.highest = 0.4f, .lowest = 0.6f});
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
    EXPECT_FLOAT_EQ(scaleAfter(scale, kSlow, 50), 0.6f);
    EXPECT_FLOAT_EQ(scaleAfter(scale, kFast, 500), 0.6f);
}

}  // namespace
