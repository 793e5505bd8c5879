/*
 * Runs console lines against the game on a headless host and checks the JSON answers, the engine
 * state they leave and the frames they advance. The in-process tests each build a ConsoleWorld of
 * their own, so the frame count starts at 0 and no key is stored yet. Their lines pass through
 * run(), which executes one line and parses its answer. The last test starts the built program
 * through a shell instead, feeding it a script on standard input and reading one JSON answer per
 * output line.
 */
#include "app/Console.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/DrivingState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

// Members are built in the order written: host takes engine and console takes host, so each must
// stay below the one it refers to.
struct ConsoleWorld {
    engine::KeyValueStore store{std::filesystem::path()};  // in memory
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    app::Console console{host};
    ConsoleWorld() {
        // The store becomes current before the game is installed and the boot scene loaded, so
        // what those steps look up in the current store comes from this in-memory one.
        engine::KeyValueStore::setCurrent(&store);
        game::installGame(engine);
        engine.scenes().loadSceneNow(game::kBootScene);
    }
    // The current store is a pointer to a member, so it is cleared here, before that member is
    // destroyed, and cannot dangle into the next test.
    ~ConsoleWorld() { engine::KeyValueStore::setCurrent(nullptr); }
    // An empty answer becomes a null json, which is how tests recognise a comment or blank line.
    // Text that is not valid JSON makes parse throw, which fails the test.
    json run(const std::string& line) {
        const std::string answer = console.execute(line);
        return answer.empty() ? json() : json::parse(answer);
    }
};

}  // namespace

TEST(Console, AnswersEachCommandWithOneJsonObject) {
    ConsoleWorld w;
    struct Case {
        const char* line;
        bool ok;
    };
    // All cases share one world and run in this order: 250 is stored before the two bad "set
    // coins" lines, and the check after the loop still expects 250, so a refused set must leave
    // the old value.
    const std::array<Case, 14> cases{{
        {"scene", true},
        {"frames 3", true},
        {"frames -1", false},
        {"frames", false},
        {"seconds 0.5", true},
        {"bogus 1 2", false},
        {"set coins int 250", true},
        {"set coins int 2.5", false},
        {"set coins number 1", false},
        {"key coins", true},
        {"value timeScale", true},
        {"value nothing", false},
        {"active No/Such/Path", false},
        {"clock set 2026-13-01T00:00:00", false},
    }};
    for (const Case& c : cases) {
        const json answer = w.run(c.line);
        // Asserted before the indexing below, because operator[] with a key throws on a const json
        // that is not an object.
        ASSERT_TRUE(answer.is_object()) << c.line;
        EXPECT_EQ(answer["cmd"], c.line);
        // Together these two lines demand exactly one of result and error: an answer with both, or
        // with neither, fails one of them whatever c.ok is.
        EXPECT_EQ(answer.contains("result"), c.ok) << c.line << " -> " << answer.dump();
        EXPECT_EQ(answer.contains("error"), !c.ok) << c.line << " -> " << answer.dump();
    }
    EXPECT_EQ(w.run("key coins")["result"], 250);
    EXPECT_TRUE(w.run("key absent")["result"].is_null());
    EXPECT_TRUE(w.run("# a comment").is_null());
    EXPECT_TRUE(w.run("   ").is_null());
}

// The command table checks how many words follow a command before running it; a wrong count
// answers the command's usage and changes nothing.
TEST(Console, AWrongNumberOfWordsAnswersTheCommandsUsage) {
    ConsoleWorld w;
    const std::string clockUsage = "usage: clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS | clock stop | clock run";
    struct Case {
        std::string line;
        std::string error;
    };
    // Covers too few words and, for several commands, too many. click, press and release share one
    // usage text, so an error from one of them names all three.
    const std::vector<Case> cases{
        {"frames", "usage: frames N"},
        {"frames 1 2", "usage: frames N"},
        {"seconds", "usage: seconds S"},
        {"click", "usage: click|press|release PATH"},
        {"press A B", "usage: click|press|release PATH"},
        {"release", "usage: click|press|release PATH"},
        {"drag A 1", "usage: drag PATH DX DY [STEPS]"},
        {"drag A 1 2 3 4", "usage: drag PATH DX DY [STEPS]"},
        {"slider A", "usage: slider PATH VALUE"},
        {"call", "usage: call TYPE.OPERATION [ARG]"},
        {"call GamePlay.Pause 1 2", "usage: call TYPE.OPERATION [ARG]"},
        {"key", "usage: key NAME"},
        {"set coins int", "usage: set NAME int|float|text VALUE"},
        {"value", "usage: value NAME"},
        {"active", "usage: active PATH"},
        {"text A B", "usage: text PATH"},
        {"find", "usage: find TAG"},
        {"screenshot", "usage: screenshot FILE"},
        {"clock", clockUsage},
        {"clock set", clockUsage},
        {"clock \"\"", clockUsage},
        {"clock + 1 2", clockUsage},
        {"waitscene", "usage: waitscene INDEX [MAXSECONDS]"},
        {"waitscene 1 2 3", "usage: waitscene INDEX [MAXSECONDS]"},
        {"rect", "usage: rect PATH"},
        {"teleport", "usage: teleport PATH"},
        {"quit now", "usage: quit"},
        {"bogus", "unknown command 'bogus'"},
    };
    for (const Case& c : cases) {
        const json answer = w.run(c.line);
        // value() falls back to an empty text when the answer has no error, so a line that was
        // wrongly accepted fails the comparison instead of throwing.
        EXPECT_EQ(answer.value("error", ""), c.error) << c.line << " -> " << answer.dump();
    }
    // Had "frames 1 2" run on its first number the count would be 1 by now, and had "set coins
    // int" stored some default the key below would not be null.
    EXPECT_EQ(w.engine.time().frameCount(), 0);
    EXPECT_TRUE(w.run("key coins")["result"].is_null());
    // The commands without words ignore any that follow, as they always have.
    EXPECT_EQ(w.run("scene now")["result"]["index"], game::kBootScene);
    EXPECT_TRUE(w.run("log all")["result"].is_array());
}

// Runs and clock moves beyond what a session can use, or than the clock can hold, are refused and
// change nothing; the edges themselves are taken.
TEST(Console, RefusesRunsAndClockTimesOutOfRange) {
    ConsoleWorld w;
    // Stopped first, so that now() gives the same instant until a command moves it and the times
    // can be compared for equality.
    ASSERT_TRUE(w.run("clock stop").contains("result"));
    const auto stopped = w.engine.app().now();
    // At 60 frames a second, 36000 s is 2160000 frames, so "frames 2160001" and "seconds 36001"
    // each lie one past the same ten hours. The last two lines carry a second sign after the one
    // that gives the direction.
    for (const char* line : {"frames 2160001", "frames 2147483647", "seconds 36001", "clock set 9999-12-31T23:59:59",
                             "clock set 0001-01-01T00:00:00", "clock set 1800-06-01T12:00:00", "clock set 2200-01-01T00:00:00",
                             "clock +-5", "clock ++5"}) {
        const json answer = w.run(line);
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
    }
    EXPECT_EQ(w.engine.time().frameCount(), 0);
    EXPECT_EQ(w.engine.app().now(), stopped);
    // Repeated moves stop at the far end instead of wrapping round to the past.
    int taken = 0;
    // Each step is about 63 years, so a refusal comes after a few. The cap of 100 ends the loop if
    // no move is ever refused, and the check below then fails.
    while (taken < 100 && w.run("clock +2000000000").contains("result")) {
        ++taken;
    }
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 100);
    EXPECT_GT(w.engine.app().now(), stopped);
    // The order matters: set to the first day of 2100 and moved back 86400 s, one day, the clock
    // stands at the end of 2099, where the two moves below start.
    for (const char* line : {"clock set 2100-01-01T00:00:00", "clock -86400", "frames 0"}) {
        EXPECT_TRUE(w.run(line).contains("result")) << line;
    }
    // 68 years on from 2099 is past what the clock holds; back from there is not.
    EXPECT_TRUE(w.run("clock +2147483647").contains("error"));
    EXPECT_TRUE(w.run("clock -2147483647").contains("result"));
}

TEST(Console, ValueControlModeFollowsTheDrivingState) {
    ConsoleWorld w;
    auto& driving = w.engine.system<vehicle::DrivingState>();
    driving.setControlMode(vehicle::ControlMode::Buttons);
    EXPECT_EQ(w.run("value controlMode")["result"], 1);
    // Changed a second time, so that an answer remembered from the first query would show up as
    // wrong.
    driving.setControlMode(vehicle::ControlMode::SteeringWheel);
    EXPECT_EQ(w.run("value controlMode")["result"], 0);
}

TEST(Console, HelpListsEveryCommandWithItsUsage) {
    ConsoleWorld w;
    const json usages = w.run("help")["result"];
    ASSERT_TRUE(usages.is_object()) << usages.dump();
    EXPECT_EQ(usages["frames"], "frames N");
    EXPECT_EQ(usages["set"], "set NAME int|float|text VALUE");
    // The game's commands share the table.
    EXPECT_EQ(usages["rect"], "rect PATH");
    EXPECT_EQ(usages["waitscene"], "waitscene INDEX [MAXSECONDS]");
    // Only one form is looked for inside the usage of drive, so its other forms can be reworded
    // without touching this test.
    EXPECT_NE(usages["drive"].get<std::string>().find("drive auto"), std::string::npos);
    EXPECT_EQ(usages["help"], "help");
}

TEST(Console, FramesAndSecondsAdvanceTheGameAtTheHostFrameTime) {
    ConsoleWorld w;
    // The frame answered is the engine's running total, not the number this line ran: 10 here,
    // then 10 + 60 = 70.
    EXPECT_EQ(w.run("frames 10")["result"]["frame"], 10);
    EXPECT_EQ(w.run("seconds 1")["result"]["frame"], 70);  // 60 more frames of 1/60 s
}

TEST(Console, BootsIntoTheMenuAndReadsTextsAndActivity) {
    ConsoleWorld w;
    EXPECT_EQ(w.run("scene")["result"]["index"], game::kBootScene);
    EXPECT_EQ(w.run("text Splash/Title")["result"], "SKYRAMP");
    // The boot waits 0.2 s of real time, then the menu builds in the background.
    w.run("frames 13");
    // 13 frames of 1/60 s make 0.217 s, just past the wait, so the load has begun. Finishing it
    // here makes the checks below independent of how fast the background work goes.
    w.engine.scenes().finishBackgroundLoad();
    const json scene = w.run("scene")["result"];
    EXPECT_EQ(scene["index"], game::kMenuScene);
    EXPECT_EQ(scene["name"], "MainMenu");
    // The boot scene's objects ended with it.
    EXPECT_TRUE(w.run("active Boot").contains("error"));
    EXPECT_TRUE(w.run("text Splash/Title").contains("error"));
}

TEST(Console, DriveTakesTheShortAndTheNamedForms) {
    ConsoleWorld w;
    ASSERT_TRUE(game::startLevelDirectly(w.engine, 1, 1));
    w.run("frames 2");
    // The short form takes throttle, steer and an optional brake, in that order. The fractions
    // used here are exact in binary, so they can be compared without a tolerance.
    const json shortForm = w.run("drive 1 -0.5");
    ASSERT_TRUE(shortForm.contains("result")) << shortForm.dump();
    EXPECT_EQ(shortForm["result"]["throttle"], 1.0);
    EXPECT_EQ(shortForm["result"]["steer"], -0.5);
    EXPECT_EQ(w.run("drive 0 0 1")["result"]["brake"], 1.0);
    EXPECT_EQ(w.run("drive throttle 0.5 steer 0.25")["result"]["steer"], 0.25);
    // In turn: throttle above its range, brake below its range, steer left out, a name without its
    // value, and an unknown name.
    for (const char* bad : {"drive 2 0", "drive 1 0 -1", "drive 1", "drive steer", "drive fast 1"}) {
        EXPECT_TRUE(w.run(bad).contains("error")) << bad;
    }
    w.run("drive release");
}

TEST(Console, ClockAndLogCommands) {
    ConsoleWorld w;
    EXPECT_TRUE(w.run("clock set 2026-03-04T05:06:07").contains("result"));
    const auto t = std::chrono::system_clock::to_time_t(w.engine.app().now());
    std::tm local{};
    // Converted back through local time, as the command reads its time as local, so the test holds
    // in any time zone. tm_mon counts from 0, which makes March 2.
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, 2026);
    EXPECT_EQ(local.tm_mon, 2);
    EXPECT_EQ(local.tm_mday, 4);
    EXPECT_EQ(local.tm_hour, 5);
    w.run("clock +86400");
    const auto later = std::chrono::system_clock::to_time_t(w.engine.app().now());
    // The clock runs on between the two readings and each is cut to whole seconds, hence the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(later - t), 86400.0, 2.0);
    // Stopped, the clock moves only when told.
    EXPECT_TRUE(w.run("clock stop").contains("result"));
    const auto stopped = w.engine.app().now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(w.engine.app().now(), stopped);
    w.run("clock +5");
    EXPECT_EQ(w.engine.app().now(), stopped + std::chrono::seconds(5));
    w.run("clock run");
    // Time may have passed since the clock was let run, so only a lower bound can be checked.
    EXPECT_GE(w.engine.app().now(), stopped + std::chrono::seconds(5));

    // Lines logged while the world was set up would spoil the count of 1 below. Reading the log
    // also empties it, as the last check of this test confirms.
    w.run("log");  // drain
    engine::Log::info("test", "a line for the console");
    const json lines = w.run("log")["result"];
    ASSERT_TRUE(lines.is_array());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[test] a line for the console");
    EXPECT_TRUE(w.run("log")["result"].empty());
}

TEST(Console, ProgramAnswersEveryLineOnStandardInputAndGoesOnAfterErrors) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skyramp-console-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "script.txt";
    {
        // The inner scope closes the stream, so the whole script is on disk before the program
        // reads it.
        std::ofstream out(script);
        out << "# comment\nscene\nnot-a-command\nframes 5\nset coins int 7\nkey coins\nquit\nscene\n";
    }
    // Standard error is dropped, so only answers reach the pipe; any other text on standard output
    // would make the parse below throw.
    const std::string command = std::string(SKYRAMP_BINARY) + " --headless --profile " + (dir / "p.db").string() +
                                " --script - < " + script.string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    // fgets hands over at most 4095 characters at a time, so a longer answer arrives in pieces.
    // Appending them all and splitting into lines afterwards puts it together again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    // pclose gives a wait status, not the exit code. The unknown command in the script must not
    // turn the code into a failure.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::istringstream lines(output);
    std::vector<json> answers;
    for (std::string line; std::getline(lines, line);) {
        answers.push_back(json::parse(line));
    }
    // One answer per command up to quit; the comment gets none and nothing runs after quit.
    ASSERT_EQ(answers.size(), 6u) << output;
    EXPECT_EQ(answers[0]["cmd"], "scene");
    EXPECT_TRUE(answers[1].contains("error"));
    EXPECT_EQ(answers[2]["result"]["frames"], 5);
    EXPECT_EQ(answers[4]["result"], 7);
    EXPECT_EQ(answers[5]["cmd"], "quit");
    std::filesystem::remove_all(dir);
}
