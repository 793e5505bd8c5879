// The console scripts that drive levels 1 and 2 from the start to the finish, run through the
// program as from the command line: skyramp --headless --level N --car 1 --script levelN.txt.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using nlohmann::json;

namespace {

// Starts the real program in a shell, reads its standard output to the end and checks the JSON
// answers. A failed ASSERT leaves only this helper, so callers should do nothing after it that
// relies on success.
void driveLevel(int level) {
    // A folder per level and process: ctest runs the level 1 and level 2 drives side by side.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("skyramp-level-script-test-" + std::to_string(level) + "-" + std::to_string(::getpid()));
    // A profile left by an earlier process with the same id would bring its own coins and levels
    // into the checks below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path script =
        std::filesystem::path(SKYRAMP_TEST_DIR) / ("app/scripts/level" + std::to_string(level) + ".txt");
    ASSERT_TRUE(std::filesystem::exists(script));
    // Standard error is dropped so that log text there cannot mix with the answers, since each
    // line read is parsed as JSON.
    const std::string command = std::string(SKYRAMP_BINARY) + " --headless --level " + std::to_string(level) +
                                " --car 1 --profile " + (dir / "p.db").string() + " --script " + script.string() +
                                " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    // One call reads at most 4095 characters; a longer line arrives in pieces that the appending
    // joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    // Called after the output is read to its end; it waits for the shell and returns a wait
    // status, from which WEXITSTATUS takes the exit code.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::pair<std::string, json>> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const json answer = json::parse(line);
        ASSERT_TRUE(answer.contains("result")) << answer.dump();
        answers.emplace_back(answer["cmd"].get<std::string>(), answer["result"]);
    }
    auto results = [&](const std::string& cmd) {
        std::vector<json> out;
        for (const auto& [c, r] : answers) {
            if (c == cmd) {
                out.push_back(r);
            }
        }
        return out;
    };
    // Stops here if the program printed nothing, before the checks below index into the lists.
    ASSERT_FALSE(answers.empty()) << output;
    EXPECT_EQ(results("scene")[0]["index"], 2);
    EXPECT_EQ(results("value levelNo")[0], level);
    EXPECT_EQ(results("value carNumber")[0], 1);
    // Comparing whole lists also fixes the number of readings at two.
    EXPECT_EQ(results("value timerIsRunning"), (std::vector<json>{true, false})) << "running after the countdown, stopped at the finish";
    EXPECT_EQ(results("value isCheckpoint")[0], true);
    EXPECT_EQ(results("active LevelFailPanel")[0], false) << "the car stayed on the road";
    EXPECT_EQ(results("active LevelCompletePanel")[0], true);
    const std::vector<json> coins = results("key coins");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_GT(coins[0].get<int>(), 0) << "coins were picked up on the way";
    // Only the difference is fixed, as the number picked up may vary: 120 coins before the reward
    // must become 2120 after it.
    EXPECT_EQ(coins[1].get<int>() - coins[0].get<int>(), 2000);
    EXPECT_EQ(results("key levels")[0], level + 1) << "the next level opens";
    std::filesystem::remove_all(dir);
}

}  // namespace

TEST(LevelScript, LevelOneIsDrivenToTheFinishAndPaysTwoThousandCoins) { driveLevel(1); }

// Begins on a fresh profile with the level given on the command line, so it does not need the
// level 1 test to have run.
TEST(LevelScript, LevelTwoIsDrivenToTheFinishAndPaysTwoThousandCoins) { driveLevel(2); }
