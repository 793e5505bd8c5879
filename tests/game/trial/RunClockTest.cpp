// The run time: fixed steps from "go" with the finish crossing placed inside its step.
#include "game/trial/RunClock.h"
#include "game/trial/TimeText.h"
#include "game/trial/TrialTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::trial::runTimeText;

double finishTimeAt(float speed, float finish) {
    trialtest::DriveWorld w({speed, {}, finish});
    w.world.run(2.0 + finish / speed);
    EXPECT_TRUE(w.run->finished());
    return w.run->clock().finishTime().value_or(-1.0);
}

TEST(RunClock, AKnownSpeedOverTheFinishGivesTheInterpolatedTime) {
    // 10 m at 13 m/s: 0.7692 s, inside the 39th step (0.76 .. 0.78).
    const double t = finishTimeAt(13.0f, 10.0f);
    EXPECT_NEAR(t, 10.0 / 13.0, 1.0e-4);
    EXPECT_EQ(runTimeText(t), "00:00.77");
}

TEST(RunClock, RunsWithinOneStepOfEachOtherStillRank) {
    // Both cross in the same step; counting steps alone would call them equal.
    const double slower = finishTimeAt(13.0f, 10.0f);
    const double faster = finishTimeAt(13.1f, 10.0f);
    EXPECT_LT(faster, slower);
    EXPECT_EQ(static_cast<int>(slower / 0.02), static_cast<int>(faster / 0.02));
    EXPECT_NEAR(faster, 10.0 / 13.1, 1.0e-4);
}

TEST(RunClock, PausesAndSlowMotionDoNotCount) {
    trialtest::DriveWorld w({10.0f, {}, 10.0f});
    w.world.run(0.4);
    w.world.engine.time().setTimeScale(0.0f);
    w.world.run(3.0);  // paused: no step is driven
    w.world.engine.time().setTimeScale(0.3f);
    w.world.run(1.0);
    w.world.engine.time().setTimeScale(1.0f);
    w.world.run(2.0);
    EXPECT_NEAR(w.run->clock().finishTime().value_or(-1.0), 1.0, 1.0e-4);
}

TEST(RunClock, ClockTextToTheHundredth) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "00:00.00"}, {0.004, "00:00.00"}, {0.005, "00:00.01"}, {59.996, "01:00.00"}, {83.456, "01:23.46"},
        {600.5, "10:00.50"},
    };
    for (const auto& [t, text] : cases) {
        EXPECT_EQ(runTimeText(t), text) << t;
    }
}

TEST(RunClock, CrossingTimeIsInsideTheLastStep) {
    game::trial::RunClock c;
    EXPECT_FALSE(c.running());
    c.start(1.5);  // resumed at a checkpoint passed at 1.5 s
    c.countStep();
    c.countStep();
    EXPECT_NEAR(c.crossingTime(0.25f), 1.5 + 0.02 + 0.005, 1.0e-9);
    c.finish(c.crossingTime(0.25f));
    c.countStep();
    EXPECT_NEAR(c.elapsed(), 1.525, 1.0e-9);
    EXPECT_EQ(c.splits().size(), 1u);
}

}  // namespace
