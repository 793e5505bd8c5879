// The ghost's timeline from a kept run's pose samples, its times beside the replay, and the runs
// refused as a ghost.
#include "game/replay/GhostLoad.h"
#include "game/replay/GhostTrack.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/RunDigests.h"
#include "game/replay/RunTimes.h"
#include "game/trial/GatePlane.h"

#include "GhostTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// A run of level 1 whose clock starts at step 50 (1 s after its first pose) and that drives along
// -Z at 10 m/s from there, turning a quarter circle about Y over each 0.5 s between samples,
// until it finishes at step 149 (2.00 s of run time).
game::Replay straightRun() {
    std::vector<game::PoseSample> poses;
    for (int k = 0; k * 25 <= 149; ++k) {
        const float t = std::max(0.0f, static_cast<float>(k * 25 - 50) * 0.02f);
        const glm::quat q = glm::angleAxis(glm::half_pi<float>() * static_cast<float>(k), glm::vec3(0, 1, 0));
        poses.push_back({{0.0f, 1.0f, -10.0f * t}, q});
    }
    return ghosttest::keptRun(3, 50, 149, std::move(poses));
}

TEST(GhostTrack, FollowsThePosesByRunTimeFromGoToItsFinishAndFades) {
    const game::GhostTrack track(straightRun());
    EXPECT_FLOAT_EQ(track.finishTime(), 2.0f);
    struct Case {
        double t;
        float z;
    };
    // Before "go" it stands at the start; between samples it moves straight; after its last
    // sample it goes on at the speed the two last show; after its finish it stands at the line.
    const Case cases[] = {{-5.0, 0.0f}, {0.0, 0.0f}, {0.25, -2.5f}, {1.2, -12.0f}, {1.9, -19.0f}, {2.0, -20.0f}, {9.0, -20.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(track.poseAt(c.t).position.z, c.z, 1.0e-4f) << c.t;
        EXPECT_FLOAT_EQ(track.poseAt(c.t).position.y, 1.0f) << c.t;
    }
    // Halfway between samples 2 and 3 (0.0 s and 0.5 s of run time) the rotation is slerped: 2.5 quarter turns.
    const glm::quat half = track.poseAt(0.25).rotation;
    const glm::quat expected = glm::angleAxis(glm::half_pi<float>() * 2.5f, glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(half, expected)), 1.0f, 1.0e-5f);

    EXPECT_FLOAT_EQ(track.opacityAt(1.0), 1.0f);
    EXPECT_FLOAT_EQ(track.opacityAt(2.0), 1.0f);
    EXPECT_NEAR(track.opacityAt(2.0 + game::GhostTrack::kFadeSeconds * 0.5), 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ(track.opacityAt(2.0 + game::GhostTrack::kFadeSeconds), 0.0f);
}

TEST(GhostTrack, CheckpointTimeFromItsPosesOrItsKeptSplits) {
    game::trial::GatePlane gate;
    gate.center = {0.0f, 0.0f, -7.5f};
    EXPECT_NEAR(*game::GhostTrack(straightRun()).gateTime(0, gate), 0.75, 1.0e-5);
    // Kept times win: they are the trial's, placed inside their step; a gate it skipped has none.
    game::RunTimes times{1.99, {2}, {0.74}, 9u, 149};
    const game::GhostTrack kept(straightRun(), times);
    EXPECT_DOUBLE_EQ(kept.finishTime(), 1.99);
    EXPECT_DOUBLE_EQ(*kept.gateTime(2, gate), 0.74);
    EXPECT_FALSE(kept.gateTime(0, gate).has_value());
    // A gate the poses never cross gives nothing.
    gate.center = {0.0f, 0.0f, -50.0f};
    EXPECT_FALSE(game::GhostTrack(straightRun()).gateTime(0, gate).has_value());
}

class GhostFiles : public ::testing::Test {
protected:
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyramp-ghost-test-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path write(const game::Replay& r, const char* name) {
        std::string error;
        EXPECT_TRUE(game::writeReplayFile(dir / name, r, error)) << error;
        return dir / name;
    }
};

TEST_F(GhostFiles, ARunThatDoesNotBelongGivesNoGhostAndSaysWhy) {
    struct Case {
        const char* name;
        void (*change)(game::Replay&);
        const char* why;  // a part of the message
    };
    const Case cases[] = {
        {"version", [](game::Replay& r) { r.start.gameVersion = "0.0.9"; }, "recorded by Skyramp 0.0.9"},
        {"course", [](game::Replay& r) { r.start.courseDigest ^= 1u; }, "course has changed"},
        {"level", [](game::Replay& r) { r.start.level = 2; }, "a run of level 2, not 1"},
        {"unfinished", [](game::Replay& r) { r.finishStep = -1; }, "unfinished"},
        {"checkpoint", [](game::Replay& r) { r.start.fromCheckpoint = true; }, "restarted at a checkpoint"},
    };
    for (const Case& c : cases) {
        game::Replay r = straightRun();
        c.change(r);
        std::string why;
        EXPECT_FALSE(game::loadGhost(write(r, c.name), 1, why).has_value()) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(game::loadGhost(dir / "none.skyreplay", 1, why).has_value());
    EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
    std::ofstream(dir / "cut.skyreplay") << "SKYRPLAY";
    EXPECT_FALSE(game::loadGhost(dir / "cut.skyreplay", 1, why).has_value());
    EXPECT_FALSE(why.empty());
}

TEST_F(GhostFiles, KeptTimesCountOnlyForTheirOwnRun) {
    const std::filesystem::path path = write(straightRun(), "level-01-best.skyreplay");
    std::string error;
    std::string why;
    ASSERT_TRUE(game::writeRunTimes(game::runTimesPath(path), {1.987, {0}, {0.74}, 9u, 149}, error)) << error;
    EXPECT_EQ(game::runTimesPath(path), dir / "level-01-best.times.json");
    std::optional<game::GhostTrack> ghost = game::loadGhost(path, 1, why);
    ASSERT_TRUE(ghost.has_value()) << why;
    EXPECT_DOUBLE_EQ(ghost->finishTime(), 1.987);
    // Times of another run (another finish step) are left out: the steps give the time.
    ASSERT_TRUE(game::writeRunTimes(game::runTimesPath(path), {1.5, {0}, {0.74}, 9u, 120}, error)) << error;
    ghost = game::loadGhost(path, 1, why);
    ASSERT_TRUE(ghost.has_value()) << why;
    EXPECT_FLOAT_EQ(ghost->finishTime(), 2.0f);
    // Damaged times are refused with a message, and the ghost still drives.
    std::ofstream(game::runTimesPath(path)) << R"({"finish": -1, "gates": [0], "splits": [], "seed": 1, "finishStep": 2})";
    EXPECT_FALSE(game::readRunTimes(game::runTimesPath(path), error).has_value());
    EXPECT_NE(error.find("do not add up"), std::string::npos) << error;
    EXPECT_TRUE(game::loadGhost(path, 1, why).has_value());
}

// Beside a replay the times hold what the HUD compared the run with, null where it compared with
// nothing; older files without it still read, and a damaged comparison is refused as a whole.
TEST_F(GhostFiles, KeptTimesHoldWhatTheSplitsWereComparedWith) {
    const std::filesystem::path path = dir / "level-01-last.times.json";
    std::string error;
    game::RunTimes kept{1.987, {0, 2}, {0.74, 1.5}, 9u, 149};
    kept.against = game::trial::SplitReference{{std::nullopt, 1.25}, 2.5};
    ASSERT_TRUE(game::writeRunTimes(path, kept, error)) << error;
    std::optional<game::RunTimes> back = game::readRunTimes(path, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->against, kept.against);
    // A run kept unfinished has no finish time.
    ASSERT_TRUE(game::writeRunTimes(path, {0.0, {0}, {0.74}, 9u, -1}, error)) << error;
    back = game::readRunTimes(path, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_FALSE(back->against.has_value()) << "none noted";
    const char* refused[] = {
        R"({"finish": 0, "gates": [], "splits": [], "seed": 1, "finishStep": 40})",
        R"({"finish": 1, "gates": [], "splits": [], "seed": 1, "finishStep": 40, "against": 3})",
        R"({"finish": 1, "gates": [], "splits": [], "seed": 1, "finishStep": 40, "against": {"splits": ["x"], "finish": null}})",
        R"({"finish": 1, "gates": [], "splits": [], "seed": 1, "finishStep": 40, "against": {"splits": []}})",
    };
    for (const char* text : refused) {
        std::ofstream(path) << text;
        EXPECT_FALSE(game::readRunTimes(path, error).has_value()) << text;
        EXPECT_NE(error.find("do not add up"), std::string::npos) << error;
    }
}

}  // namespace
