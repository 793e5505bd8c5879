// The console script that builds a custom course with the editor's commands, proves it, saves it
// and plays it to the finish, run through the program as a player's script runs.
#include "ProgramOutput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A script may give the same command more than once, so each line maps to a list in the order
// answered: the two "key coins" answers are compared that way.
struct ScriptRun : ProgramOutput {
    std::map<std::string, std::vector<json>> answers;  // by command line, result or {"error": ...}
};

ScriptRun runProgram(const std::string& args, bool withErrors = false) {
    ScriptRun run;
    // The cast assigns the base part only, the exit code and output; answers is filled by the loop
    // below.
    static_cast<ProgramOutput&>(run) = runCommand(args + (withErrors ? " 2>&1" : " 2>/dev/null"));
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // With false as the third argument a line that is not JSON gives a discarded value instead
        // of throwing. It fails is_object() and is skipped, so error text mixed in by withErrors
        // does no harm.
        const json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("cmd")) {
            run.answers[j["cmd"]].push_back(j.contains("error") ? json{{"error", j["error"]}} : j["result"]);
        }
    }
    return run;
}

class CustomCourseScript : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("skyramp-custom-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so no old profile or
        // replay is picked up.
        fs::remove_all(home_);
        fs::create_directories(home_);
    }
    void TearDown() override { fs::remove_all(home_); }
    std::string program() const {
        // XDG_DATA_HOME decides where courses are saved, under skyramp/courses, while replays land
        // beside the profile. Both point into home_, which TearDown removes.
        return "XDG_DATA_HOME=" + home_.string() + " " + SKYRAMP_BINARY + " --headless --profile " +
               (home_ / "profile.db").string();
    }
    fs::path home_;
};

TEST_F(CustomCourseScript, BuildsValidatesAndPlaysACourseToTheFinish) {
    ScriptRun r = runProgram(program() + " --script " + SKYRAMP_TEST_DIR + "/app/scripts/custom_course.txt");
    ASSERT_EQ(r.exitCode, 0);
    // Indexing the map with a command the script did not run adds an empty list, and at(0) on that
    // throws, so a missing answer fails the test.
    auto& a = r.answers;
    EXPECT_EQ(a["course piece set 1 radius 3"].at(0)["error"], "piece 1: field \"radius\": must be between 8 and 5000 m, is 3");
    EXPECT_EQ(a["course problems"].at(0), json::array());

    const json& proof = a["course validate"].at(0);
    // If the command failed, the stored answer holds only its error; value() then gives false and
    // the message prints that error.
    ASSERT_TRUE(proof.value("won", false)) << proof.dump();
    EXPECT_TRUE(proof["ready"]);
    EXPECT_GT(proof["medals"]["author"].get<double>(), 0.0);

    const fs::path file = home_ / "skyramp/courses/script-loop.json";
    EXPECT_EQ(a["course save"].at(0)["file"], file.string());
    EXPECT_TRUE(fs::exists(file));

    EXPECT_EQ(a["value runFinished"].at(0), true);
    EXPECT_EQ(a["value levelNo"].at(0), 0);
    EXPECT_EQ(a["active LevelCompletePanel"].at(0), true);
    EXPECT_EQ(a["active LevelCompletePanel/Card/Reward"].at(0), false) << "no reward is paid, so none is shown";
    EXPECT_EQ(a["active LevelCompletePanel/Card/Next"].at(0), false) << "no level follows a custom course";
    const json& record = a["records"].at(0);
    ASSERT_TRUE(record["best"].is_number()) << record.dump();
    EXPECT_EQ(record["finished"], 1);
    EXPECT_EQ(a["key coins"].at(0), a["key coins"].at(1)) << "a custom course pays no coins";
    // Its run is kept as a replay named by its digest, and plays back on the course file.
    fs::path best;
    for (const auto& entry : fs::directory_iterator(home_ / "replays")) {
        // rfind from position 0 can match only at the very start, so this is a test for the
        // prefix.
        if (entry.path().filename().string().rfind("custom-", 0) == 0 &&
            entry.path().filename().string().find("-best.") != std::string::npos) {
            best = entry.path();
        }
    }
    ASSERT_FALSE(best.empty());
    // Played with and without the course file: the replay does not bring its course along, so the
    // second run must exit with 2.
    const ScriptRun replay = runProgram(program() + " --replay " + best.string() + " --course " + file.string() + " --verify");
    EXPECT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_EQ(runProgram(program() + " --replay " + best.string() + " --verify").exitCode, 2) << "not without its course";

    // The saved, proved course plays from the command line and passes the headless check.
    EXPECT_EQ(runProgram(std::string(SKYRAMP_BINARY) + " --validate-course " + file.string()).exitCode, 0);
}

TEST_F(CustomCourseScript, ABadCourseFileIsRefusedWithItsReason) {
    const fs::path level = fs::path(SKYRAMP_TEST_DIR) / "game/course/fixtures/small.json";
    // Standard error is included because the reason is looked for in it as well. One frame ends
    // the run soon even if the course were accepted, so the test would fail on the status and not
    // hang.
    const ScriptRun shipped = runProgram(program() + " --course " + level.string() + " --frames 1", true);
    EXPECT_EQ(shipped.exitCode, 2);
    EXPECT_NE(shipped.out.find("is not a custom course"), std::string::npos) << shipped.out;
    const ScriptRun missing = runProgram(program() + " --course " + (home_ / "missing.json").string() + " --frames 1", true);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("missing.json: cannot be read"), std::string::npos) << missing.out;
}

}  // namespace
