// The .skyreplay format and the kept runs: what is written reads back the same, damage is
// refused, and a level keeps its latest run and its fastest finished one.
#include "engine/store/KeyValueStore.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace {

// A run with long unchanged stretches (runs longer than one tag holds) and changes of every field.
game::Replay sampleRun(int finishStep) {
    game::Replay r;
    // The digests use a different value in each byte, so swapped or dropped bytes would show up in
    // the round trip.
    r.start = {3, 7, 123456u, 0x1122334455667788ull, 0x99aabbccddeeff00ull, "0.1.0", false};
    r.clockStartStep = 10;
    r.finishStep = finishStep;
    r.poseEvery = 25;
    // The finish step is included: sampleRun(700) holds 701 inputs and, with a pose at steps 0, 25
    // and so on to 700, 29 poses.
    for (int s = 0; s <= finishStep; ++s) {
        vehicle::DriveInputs in;
        in.throttle = s < 300 ? 1.0f : -0.25f;
        in.brake = s % 97 == 0 ? 0.5f : 0.0f;
        // Zero up to step 400, then a new value at each step, so one run has both a long constant
        // stretch and one where no two neighbours match. Runs of 400 steps or fewer never steer.
        in.steering = s > 400 ? std::sin(static_cast<float>(s) * 0.1f) : 0.0f;
        in.handbrake = s % 50 < 3;
        in.boost = s > 200 && s < 260;
        r.inputs.push_back(in);
        if (s % r.poseEvery == 0) {
            r.poses.push_back({{static_cast<float>(s), 1.5f, -2.0f}, {0.9f, 0.1f, 0.2f, 0.3f}});
        }
    }
    return r;
}

TEST(ReplayFile, ReadsBackWhatItWroteBitForBit) {
    game::Replay r = sampleRun(700);
    // sampleRun leaves this flag false, so only a true value shows that it is really stored.
    r.start.fromCheckpoint = true;
    std::string error;
    const std::optional<game::Replay> back = game::decodeReplay(game::encodeReplay(r), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->start.level, 3);
    EXPECT_EQ(back->start.car, 7);
    EXPECT_EQ(back->start.seed, 123456u);
    EXPECT_EQ(back->start.courseDigest, r.start.courseDigest);
    EXPECT_EQ(back->start.carDigest, r.start.carDigest);
    EXPECT_EQ(back->start.gameVersion, "0.1.0");
    EXPECT_TRUE(back->start.fromCheckpoint);
    EXPECT_EQ(back->clockStartStep, 10);
    EXPECT_EQ(back->finishStep, 700);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the
    // original's size.
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        const vehicle::DriveInputs& a = r.inputs[i];
        const vehicle::DriveInputs& b = back->inputs[i];
        // Throttle and steering are compared by their bytes because == would let -0.0 pass for
        // 0.0.
        ASSERT_TRUE(std::memcmp(&a.throttle, &b.throttle, 4) == 0 && std::memcmp(&a.steering, &b.steering, 4) == 0 &&
                    a.brake == b.brake && a.handbrake == b.handbrake && a.boost == b.boost)
            << "step " << i;
    }
    ASSERT_EQ(back->poses.size(), r.poses.size());
    EXPECT_EQ(std::memcmp(back->poses.data(), r.poses.data(), r.poses.size() * sizeof(game::PoseSample)), 0);
}

TEST(ReplayFile, RefusesDamagedShortAndForeignBytes) {
    const std::vector<std::uint8_t> good = game::encodeReplay(sampleRun(300));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> flipped = good;
    // XOR with a non-zero mask always changes the byte, whatever it held.
    flipped[good.size() / 2] ^= 0x40;
    // The start stays intact, so the bytes are still recognised as a replay and the refusal has to
    // come from the checksum.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> foreign = good;
    foreign[0] = 'X';
    for (const Case& c : {Case{"one byte changed", flipped, "checksum"}, Case{"cut short", cut, "checksum"},
                          Case{"not a replay", foreign, "not a Skyramp replay"}, Case{"empty", {}, "not a Skyramp replay"}}) {
        std::string error;
        EXPECT_FALSE(game::decodeReplay(c.bytes, error).has_value()) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayStore, KeepsTheLatestRunAndTheFastestFinishBesideTheProfile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyramp-replay-store-test-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since a kept best run would
    // spoil the comparisons below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        engine::KeyValueStore store{dir / "profile.db"};
        engine::KeyValueStore::setCurrent(&store);
        EXPECT_EQ(game::bestReplayPath(3), dir / "replays" / "level-03-best.skyreplay");
        std::string error;
        // Gives -2 for a file that can't be read, which stays distinct from -1, the finish step of
        // an unfinished run.
        const auto finishOf = [&](const std::filesystem::path& p) {
            const std::optional<game::Replay> r = game::readReplayFile(p, error);
            return r ? r->finishStep : -2;
        };
        ASSERT_TRUE(game::keepRun(sampleRun(500), error)) << error;
        ASSERT_TRUE(game::keepRun(sampleRun(600), error)) << error;  // slower: last only
        EXPECT_EQ(finishOf(game::bestReplayPath(3)), 500);
        EXPECT_EQ(finishOf(game::lastReplayPath(3)), 600);
        // Taken as a plain number, -1 would beat 500, so this shows that an unfinished run is
        // never ranked as the best.
        game::Replay unfinished = sampleRun(400);
        unfinished.finishStep = -1;
        ASSERT_TRUE(game::keepRun(unfinished, error)) << error;
        EXPECT_EQ(finishOf(game::bestReplayPath(3)), 500);
        EXPECT_EQ(finishOf(game::lastReplayPath(3)), -1);
        // Step 300 would beat the best of 500, so only the checkpoint flag keeps this run out.
        game::Replay restarted = sampleRun(300);
        restarted.start.fromCheckpoint = true;
        ASSERT_TRUE(game::keepRun(restarted, error)) << error;  // not a whole run: last only
        EXPECT_EQ(finishOf(game::bestReplayPath(3)), 500);
        EXPECT_EQ(finishOf(game::lastReplayPath(3)), 300);
        ASSERT_TRUE(game::keepRun(sampleRun(450), error)) << error;  // faster: the new best
        EXPECT_EQ(finishOf(game::bestReplayPath(3)), 450);
        EXPECT_FALSE(std::filesystem::exists(dir / "replays" / "level-03-best.skyreplay.tmp"));
        // The current store is a plain pointer to a local, so it is cleared before the scope ends
        // and the store is destroyed.
        engine::KeyValueStore::setCurrent(nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
