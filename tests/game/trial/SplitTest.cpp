// Splits at the checkpoints and the finish against the best run's.
#include "game/profile/ProfileStore.h"
#include "game/replay/GhostTrack.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TimeText.h"
#include "game/trial/TrialTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::trial::RecordBook;

// The best run: checkpoint 5 m at 0.5 s, finish 10 m at 1.0 s (10 m/s).
void storeBest() { RecordBook::noteFinished(1, 0x1234, {1.0, {0.5, 1.0}, 1, game::trial::Medal::None}); }

struct SplitCase {
    float speed;
    const char* checkpointText;
    glm::vec4 color;
};

TEST(Splits, AtTheCheckpointAgainstTheBestRun) {
    const glm::vec4 blue = game::trial::SplitDisplay::colorFor(-1.0);
    const glm::vec4 red = game::trial::SplitDisplay::colorFor(1.0);
    const glm::vec4 white = game::trial::SplitDisplay::colorFor(0.0);
    EXPECT_NE(blue, red);
    const SplitCase cases[] = {
        {10.0f, "0.00", white},   // level with the best
        {12.5f, "-0.10", blue},   // 0.40 s at the checkpoint: ahead
        {8.0f, "+0.13", red},     // 0.625 s: behind
    };
    for (const SplitCase& c : cases) {
        trialtest::DriveWorld w({c.speed, {5.0f}, 10.0f});
        storeBest();
        // The record is read when the run sets up, in the first frame.
        w.world.run(5.0 / c.speed + 0.05);
        ASSERT_EQ(w.run->checkpointsPassed(), 1) << c.speed;
        EXPECT_TRUE(w.split->shown());
        EXPECT_EQ(w.split->text->text, c.checkpointText) << c.speed;
        EXPECT_EQ(w.split->text->color, c.color) << c.speed;
        EXPECT_TRUE(w.split->text->object().activeSelf());
    }
}

TEST(Splits, AtTheFinishAndGoneAfterTwoSeconds) {
    trialtest::DriveWorld w({12.5f, {5.0f}, 10.0f});
    storeBest();
    w.world.run(10.0 / 12.5 + 0.05);
    ASSERT_TRUE(w.run->finished());
    EXPECT_EQ(w.split->text->text, "-0.20");
    EXPECT_TRUE(w.run->newRecord());
    EXPECT_EQ(w.run->clock().splits().size(), 2u);
    w.world.run(2.1);
    EXPECT_FALSE(w.split->text->object().activeSelf());
    // The new record holds this run's splits.
    const game::trial::RunRecord r = RecordBook::read(1, 0x1234);
    ASSERT_EQ(r.splits.size(), 2u);
    EXPECT_NEAR(r.splits[0], 0.4, 1.0e-4);
    EXPECT_NEAR(*r.best, 0.8, 1.0e-4);
}

// A ghost that drove the same line at 12.5 m/s: the checkpoint (5 m) at 0.40 s, the finish (10 m) at 0.80 s.
std::shared_ptr<const game::GhostTrack> ghostAt12(std::optional<game::RunTimes> times = std::nullopt) {
    game::Replay r;
    r.start.car = 2;
    r.clockStartStep = 0;
    r.finishStep = 39;
    for (int k = 0; k < 3; ++k) {
        r.poses.push_back({{0.0f, 0.0f, -6.25f * static_cast<float>(k)}, {1.0f, 0.0f, 0.0f, 0.0f}});
    }
    return std::make_shared<const game::GhostTrack>(r, times);
}

TEST(Splits, WithAGhostTheyCompareToTheGhostNotTheRecord) {
    struct Case {
        std::optional<game::RunTimes> times;
        const char* checkpointText;
        const char* finishText;
    };
    const Case cases[] = {
        {std::nullopt, "+0.10", "+0.20"},                // its time at the gate from its poses
        {game::RunTimes{0.85, {0}, {0.45}}, "+0.05", "+0.15"},  // its kept times
    };
    for (const Case& c : cases) {
        trialtest::DriveWorld w({10.0f, {5.0f}, 10.0f});
        storeBest();  // level with the record: 0.00 without the ghost
        w.run->ghost = ghostAt12(c.times);
        w.world.run(5.0 / 10.0 + 0.05);
        EXPECT_EQ(w.split->text->text, c.checkpointText);
        w.world.run(0.55);
        ASSERT_TRUE(w.run->finished());
        EXPECT_EQ(w.split->text->text, c.finishText);
        EXPECT_EQ(game::trial::splitText(*w.run->ghostGap()), c.finishText);
    }
}

TEST(Splits, NoneWithoutABestRun) {
    trialtest::DriveWorld w({10.0f, {5.0f}, 10.0f});
    w.world.run(1.2);
    EXPECT_TRUE(w.run->finished());
    EXPECT_FALSE(w.split->text->object().activeSelf());
    EXPECT_TRUE(w.run->newRecord());
    EXPECT_EQ(game::trial::splitText(0.004), "0.00");
    EXPECT_EQ(game::trial::splitText(-1.234), "-1.23");
    EXPECT_EQ(game::trial::splitText(0.42), "+0.42");
}

}  // namespace

namespace {

// What a run compared its splits with is noted; a watched replay compares with that, never with
// today's record or ghost, and shows its own times when that was not kept.
TEST(Splits, AWatchedReplayComparesWithWhatTheRunWasComparedWithThen) {
    using game::trial::SplitReference;
    {
        trialtest::DriveWorld w({10.0f, {5.0f}, 10.0f});
        storeBest();
        w.world.run(1.1);
        ASSERT_TRUE(w.run->finished());
        EXPECT_EQ(w.run->comparedWith(), (SplitReference{{0.5}, 1.0}));
    }
    struct Case {
        std::optional<SplitReference> then;
        const char* checkpointText;
        const char* finishText;
    };
    const Case cases[] = {
        {SplitReference{{0.3}, 0.9}, "+0.20", "+0.10"},                  // the record of then
        {SplitReference{{std::nullopt}, 1.25}, nullptr, "-0.25"},        // no comparison at the gate then
        {std::nullopt, "00:00.50", "00:01.00"},                          // not kept: its own times
    };
    for (const Case& c : cases) {
        trialtest::DriveWorld w({10.0f, {5.0f}, 10.0f});
        storeBest();      // today's record, level with the run
        w.run->ghost = ghostAt12();  // and today's ghost
        w.run->replayed = true;
        w.run->shownAgainst = c.then;
        w.world.run(5.0 / 10.0 + 0.05);
        ASSERT_EQ(w.run->checkpointsPassed(), 1);
        EXPECT_EQ(w.split->shown(), c.checkpointText != nullptr);
        if (c.checkpointText != nullptr) {
            EXPECT_EQ(w.split->text->text, c.checkpointText);
        }
        w.world.run(0.55);
        ASSERT_TRUE(w.run->finished());
        EXPECT_EQ(w.split->text->text, c.finishText);
    }
}

}  // namespace
