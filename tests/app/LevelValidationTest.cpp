// `skyramp --validate-levels` and the headless demo, run through the program as CI and a player
// without a display would.
#include "app/LevelValidation.h"

#include "ProgramOutput.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Outcome = ProgramOutput;

// "level  3" and " 3": the report's columns are two wide.
std::string twoWide(int n) { return (n < 10 ? " " : "") + std::to_string(n); }
std::string levelLabel(int level) { return "level " + twoWide(level); }

Outcome runSkyramp(const std::string& prefix, const std::string& args) {
    return runCommand(prefix + " " + std::string(SKYRAMP_BINARY) + " " + args + " 2>/dev/null");
}

std::string lineOf(const std::string& out, int level, int car) {
    std::istringstream lines(out);
    const std::string start = levelLabel(level) + ", car " + twoWide(car) + ":";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) == 0) {
            return line;
        }
    }
    return {};
}

// Car 1 must clear every gap and car 6, the fastest, must still land on road and hold the curves.
TEST(LevelValidation, EveryShippedLevelIsWonWithTimeToSpareByTheSlowestAndTheFastestCar) {
    const Outcome o = runSkyramp("", "--validate-levels");
    EXPECT_EQ(o.exitCode, 0) << o.out;
    const std::regex won(R"(finished +time +([0-9.]+) s of +([0-9]+) s .*coins +([0-9]+)/([0-9]+) *, checkpoints ([0-9]+)/([0-9]+), camera views ([0-9]+)/([0-9]+), falls 0)");
    for (int level = 1; level <= 10; ++level) {
        for (int car : {1, 6}) {
            const std::string line = lineOf(o.out, level, car);
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, won)) << "level " << level << " car " << car << ": '" << line
                                                         << "'\n" << o.out;
            EXPECT_LE(std::stof(m[1]), 0.9f * std::stof(m[2])) << line;
            EXPECT_GT(std::stoi(m[3]), 0) << line;
            EXPECT_GE(std::stoi(m[6]), level == 1 ? 1 : 2) << "checkpoints on the course: " << line;
            EXPECT_EQ(m[5], m[6]) << "every checkpoint lies across the road: " << line;
            EXPECT_EQ(m[7], m[8]) << "every camera view lies across the road: " << line;
        }
    }
    EXPECT_NE(o.out.find("10 of 10 levels won with every car (20 of 20 runs)"), std::string::npos) << o.out;
}

// Pinned to one CPU (as `taskset -c 0` does), validation drives one run at a time, however many
// cores the machine has; the whole mask counts when it is wider.
TEST(LevelValidation, DrivesAsManyRunsAtOnceAsTheProcessHasCpus) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = app::validationWorkers();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(app::validationWorkers(), std::min(CPU_COUNT(&before), 16));

    // The program says so; with no level files every run stops at its missing file, at once.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "skyramp-validation-workers-test";
    fs::remove_all(dir);
    fs::copy(fs::path(SKYRAMP_DATA_DIR), dir, fs::copy_options::recursive);
    fs::remove_all(dir / "levels");
    const Outcome o = runSkyramp("taskset -c 0 env SKYRAMP_DATA_DIR=" + dir.string(), "--validate-levels --headless");
    EXPECT_NE(o.out.find("20 runs, 1 at a time"), std::string::npos) << o.out;
    fs::remove_all(dir);
}

// A data folder whose level 1 has too tight a limit for the slowest car and whose level 2 has a bad field: both are
// reported, and the exit code tells CI.
TEST(LevelValidation, ABadFileAndATooTightLimitFailTheRun) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SKYRAMP_DATA_DIR);
    const fs::path dir = fs::temp_directory_path() / ("skyramp-validation-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(data, dir, fs::copy_options::recursive);
    for (int level = 3; level <= 10; ++level) {
        fs::remove(dir / "levels" / ((level < 10 ? "0" : "") + std::to_string(level) + ".json"));
    }
    auto edit = [](const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        std::ofstream(file) << s;
    };
    edit(dir / "game.json", "\"leveltime\": [60,", "\"leveltime\": [41,");
    edit(dir / "levels/02.json", "{\"type\": \"curve\", \"direction\": \"left\", \"radius\": 65,",
         "{\"type\": \"curve\", \"direction\": \"left\", \"radius\": 2,");

    const Outcome o = runSkyramp("SKYRAMP_DATA_DIR=" + dir.string(), "--validate-levels --headless");
    EXPECT_EQ(o.exitCode, 1) << o.out;
    // 41 s is too tight for car 1 (about 39 s used) and enough for car 6 (about 35 s): the level
    // fails because one of its cars cannot win it.
    const std::string slow = lineOf(o.out, 1, 1);
    EXPECT_NE(slow.find("finished"), std::string::npos) << slow;
    EXPECT_NE(slow.find("too little time to spare"), std::string::npos) << slow;
    const std::string fast = lineOf(o.out, 1, 6);
    EXPECT_NE(fast.find("finished"), std::string::npos) << fast;
    EXPECT_EQ(fast.find("<-"), std::string::npos) << fast;
    for (int car : {1, 6}) {
        EXPECT_NE(lineOf(o.out, 2, car).find("FORMAT ERROR"), std::string::npos) << o.out;
        EXPECT_NE(lineOf(o.out, 3, car).find("FORMAT ERROR"), std::string::npos) << "a missing file is reported too";
    }
    EXPECT_NE(o.out.find("levels/02.json: piece 5 (curve): field \"radius\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("0 of 10 levels won with every car (1 of 20 runs)"), std::string::npos) << o.out;
    fs::remove_all(dir);
}

// A run whose process dies is reported as the crash it was, with its signal, not as a level that
// never started. The handler is reset first: the sanitizers' own would turn the signal into an abort.
TEST(LevelValidation, AChildThatCrashesIsReportedAsCrashedWithItsSignal) {
    const app::LevelRun run = app::runInChild(3, 1, [](int, int) -> app::LevelRun {
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
        return {};
    });
    EXPECT_EQ(run.crashSignal, SIGSEGV);
    EXPECT_FALSE(run.won(app::kWinMargin));
    const std::string line = app::runReport(run, 0.5);
    EXPECT_EQ(line.rfind("level  3, car  1: crashed (signal 11 SIGSEGV)", 0), 0u) << line;
    EXPECT_EQ(line.find("did not start"), std::string::npos) << line;

    // A child that reports comes back whole.
    const app::LevelRun reported = app::runInChild(4, 2, [](int level, int car) {
        app::LevelRun r;
        r.level = level;
        r.car = car;
        r.fileOk = true;
        r.started = true;
        return r;
    });
    EXPECT_EQ(reported.crashSignal, 0);
    EXPECT_EQ(reported.level, 4);
    EXPECT_TRUE(reported.started);
}

// With no arguments and no display the game plays level 1 with the autopilot and tells the run.
TEST(HeadlessDemo, PlaysLevelOneToTheRewardWithoutADisplay) {
    // The demo keeps its reward in the default profile: a folder of the test's own.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("skyramp-demo-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const Outcome o = runSkyramp("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string(), "");
    EXPECT_EQ(o.exitCode, 0) << o.out;
    const std::vector<std::string> inOrder = {"intro fly-over", "countdown 3", "countdown GO!", "coin 1 of",
                                              "camera view 1", "checkpoint 1 of 1", "camera view 4",
                                              "finish,", "level complete: reward 2000 coins", "Finished level 1 in"};
    std::size_t at = 0;
    for (const std::string& event : inOrder) {
        const std::size_t found = o.out.find(event, at);
        ASSERT_NE(found, std::string::npos) << "'" << event << "' missing or out of order in:\n" << o.out;
        at = found;
    }
    std::filesystem::remove_all(home);
}

}  // namespace
