// The replay commands through the program, each in a fresh process: a run of level 1 driven by
// the autopilot from a console script is kept beside the profile, a second script watches it in
// the replay viewer, `--export-replay` writes it, `--replay --verify` re-simulates it, and edited
// replays or replays of another course are refused.
#include "game/replay/ReplayFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;  // standard output and error
};

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

// Runs the program with `args`, its output gathered in a file beside `log`'s name.
Outcome runSkyramp(const std::string& args, const std::filesystem::path& log) {
    const std::string command = std::string(SKYRAMP_BINARY) + " " + args + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<std::uint8_t> text = readBytes(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ReplayCommands : public ::testing::Test {
protected:
    // One folder per process: ctest runs these tests side by side.
    static std::filesystem::path dir() {
        return std::filesystem::temp_directory_path() / ("skyramp-replay-command-test-" + std::to_string(::getpid()));
    }
    static std::string profile() { return "--profile " + (dir() / "p.db").string(); }
    static std::filesystem::path exported() { return dir() / "level1.skyreplay"; }
    static Outcome skyramp(const std::string& args) { return runSkyramp(args, dir() / "output.txt"); }

    static std::string script(const char* name) {
        return (std::filesystem::path(SKYRAMP_TEST_DIR) / "app/scripts" / name).string();
    }

    // One autopilot run of level 1 from the console script, exported.
    static void SetUpTestSuite() {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        driveOutcome = skyramp("--headless --level 1 --car 1 --script " + script("replay_level1.txt") + " " + profile());
        exportOutcome = skyramp("--export-replay 1 " + exported().string() + " " + profile());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir()); }

    // `change` applied to the exported replay, written back whole (checksum made anew) and verified.
    template <typename Change>
    Outcome verifyChanged(const Change& change) {
        std::string error;
        std::optional<game::Replay> replay = game::readReplayFile(exported(), error);
        EXPECT_TRUE(replay.has_value()) << error;
        if (!replay) {
            return {};
        }
        change(*replay);
        const std::filesystem::path edited = dir() / "edited.skyreplay";
        EXPECT_TRUE(game::writeReplayFile(edited, *replay, error)) << error;
        return skyramp("--replay " + edited.string() + " --verify " + profile());
    }

    static inline Outcome driveOutcome;
    static inline Outcome exportOutcome;
};

// The script's answers to `command`, in order (log lines on the same output are skipped).
std::vector<nlohmann::json> answers(const std::string& output, const std::string& command) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("cmd", "") == command) {
            found.push_back(j);
        }
    }
    return found;
}

TEST_F(ReplayCommands, AScriptWatchesTheKeptRunSeeksStepsAndLeavesWithNothingEarned) {
    ASSERT_EQ(driveOutcome.exitCode, 0) << driveOutcome.out;
    const Outcome scriptOutcome = skyramp("--headless --script " + script("watch_level1.txt") + " " + profile());
    ASSERT_EQ(scriptOutcome.exitCode, 0) << scriptOutcome.out;
    EXPECT_EQ(scriptOutcome.out.find("\"error\""), std::string::npos) << scriptOutcome.out;
    const std::vector<nlohmann::json> states = answers(scriptOutcome.out, "replay state");
    ASSERT_EQ(states.size(), 4u) << scriptOutcome.out;
    const nlohmann::json& atCheckpoint = states[1]["result"];
    ASSERT_FALSE(atCheckpoint["checkpointSteps"].empty());
    EXPECT_EQ(atCheckpoint["step"], atCheckpoint["checkpointSteps"][0]);
    EXPECT_TRUE(atCheckpoint["paused"].get<bool>());
    EXPECT_EQ(states[2]["result"]["step"].get<int>(), atCheckpoint["step"].get<int>() + 1);  // replay step
    EXPECT_EQ(states[2]["result"]["camera"], "orbit");
    const nlohmann::json& end = states[3]["result"];
    EXPECT_TRUE(end["atEnd"].get<bool>());
    EXPECT_EQ(end["step"], end["steps"]);
    EXPECT_EQ(end["problem"], "");  // every pose sample and the finish came out as recorded
    const std::vector<nlohmann::json> coins = answers(scriptOutcome.out, "key coins");
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_GT(coins[1]["result"].get<int>(), coins[0]["result"].get<int>());  // picked up in the viewer's copy
    EXPECT_EQ(coins[2]["result"], coins[0]["result"]);
    EXPECT_EQ(answers(scriptOutcome.out, "scene").back()["result"]["index"], 1);  // back on the menu
}

TEST_F(ReplayCommands, TheBestRunIsKeptExportedAndReproducedInAFreshProcessAtAnyFrameRate) {
    EXPECT_TRUE(std::filesystem::exists(dir() / "replays" / "level-01-best.skyreplay"));
    EXPECT_TRUE(std::filesystem::exists(dir() / "replays" / "level-01-last.skyreplay"));
    ASSERT_EQ(exportOutcome.exitCode, 0) << exportOutcome.out;
    for (const char* fps : {"30", "144"}) {
        const Outcome o = skyramp("--replay " + exported().string() + " --verify --fps " + fps + " " + profile());
        EXPECT_EQ(o.exitCode, 0) << fps << " fps: " << o.out;
        EXPECT_NE(o.out.find("reproduced the finish at step"), std::string::npos) << o.out;
    }
}

TEST_F(ReplayCommands, ALevelWithNoKeptRunHasNothingToExport) {
    const Outcome o = skyramp("--export-replay 2 " + (dir() / "none.skyreplay").string() + " " + profile());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.out.find("no finished run kept"), std::string::npos) << o.out;
}

TEST_F(ReplayCommands, AReplayEditedByOneByteOfInputIsRefused) {
    std::vector<std::uint8_t> bytes = readBytes(exported());
    ASSERT_GT(bytes.size(), 200u);
    // Past the header, among the inputs; the checksum is not made anew.
    bytes[120] ^= 0x01;
    const std::filesystem::path edited = dir() / "byte.skyreplay";
    writeBytes(edited, bytes);
    const Outcome o = skyramp("--replay " + edited.string() + " --verify " + profile());
    EXPECT_NE(o.exitCode, 0);
    EXPECT_NE(o.out.find("checksum"), std::string::npos) << o.out;
}

// Even with its checksum made anew, a changed input drives another run, which the poses show.
TEST_F(ReplayCommands, AReplayWithOneInputChangedDoesNotReproduce) {
    const Outcome o = verifyChanged([](game::Replay& r) {
        vehicle::DriveInputs& in = r.inputs[static_cast<std::size_t>(r.clockStartStep + 100)];
        in.steering = in.steering > 0.0f ? in.steering - 0.5f : in.steering + 0.5f;
    });
    EXPECT_EQ(o.exitCode, 1) << o.out;
    EXPECT_NE(o.out.find("does not reproduce"), std::string::npos) << o.out;
}

struct Mismatch {
    const char* what;
    void (*change)(game::Replay&);
    const char* message;
};

void PrintTo(const Mismatch& m, std::ostream* os) { *os << m.what; }

class ReplayRefusals : public ReplayCommands, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(ReplayRefusals, AReplayOfAnotherStartIsRefusedWithAMessage) {
    const Outcome o = verifyChanged(GetParam().change);
    EXPECT_EQ(o.exitCode, 2) << o.out;
    EXPECT_NE(o.out.find(GetParam().message), std::string::npos) << o.out;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ReplayRefusals,
    ::testing::Values(Mismatch{"Course", [](game::Replay& r) { r.start.courseDigest ^= 1; }, "course has changed"},
                      Mismatch{"Car", [](game::Replay& r) { r.start.carDigest ^= 1; }, "car's tuning differs"},
                      Mismatch{"Checkpoint", [](game::Replay& r) { r.start.fromCheckpoint = true; }, "restarted at a checkpoint"},
                      Mismatch{"Version", [](game::Replay& r) { r.start.gameVersion = "0.0.9"; }, "recorded by Skyramp 0.0.9"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
