// The console script that drives level 1 twice with the autopilot, the second time braking for two
// seconds: the first run sets the record, the slower one leaves it as it was.
#include "app/Console.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Every answer of the script, by its command line, in the order given.
using Answers = std::map<std::string, std::vector<json>>;

// The profile in memory for the length of one script.
struct MemoryProfile {
    engine::KeyValueStore store{std::filesystem::path()};
    // Registers the address of its own store as the current one, so the struct has to stay in
    // place while the script runs. The destructor body runs before the member is destroyed, so the
    // pointer is cleared while the store still exists.
    MemoryProfile() { engine::KeyValueStore::setCurrent(&store); }
    ~MemoryProfile() { engine::KeyValueStore::setCurrent(nullptr); }
};

// Feeds the file line by line to a console on a headless engine and files each parsed answer under
// the exact text of its line, so a command given three times yields three entries in order. Lines
// without output leave no entry.
Answers runScript(const std::filesystem::path& file) {
    Answers answers;
    // Declared outside the engine's block, so the profile is still current while the engine is
    // torn down.
    MemoryProfile profile;
    engine::Log::setEcho(false);
    {
        engine::Engine engine;
        game::installGame(engine);
        EXPECT_TRUE(game::startLevelDirectly(engine, 1, 1));
        engine::HeadlessHost host(engine);
        app::Console console(host);
        std::ifstream script(file);
        EXPECT_TRUE(script) << file;
        for (std::string line; std::getline(script, line);) {
            if (const std::string out = console.execute(line); !out.empty()) {
                const json answer = json::parse(out);
                EXPECT_TRUE(answer.contains("result")) << line << ": " << answer.dump();
                // An answer without a result is kept as null, so later answers keep their
                // positions.
                answers[line].push_back(answer.value("result", json()));
            }
        }
        engine.scenes().unloadAll();
    }
    return answers;
}

}  // namespace

TEST(RecordsScript, ASlowerRunLeavesTheRecordOfTheAutopilotsRun) {
    // Not const, because operator[] on a map may insert: a command missing from the script gives
    // an empty list, which the size checks stop before it is indexed.
    Answers a = runScript(std::filesystem::path(SKYRAMP_TEST_DIR) / "app/scripts/records_level1.txt");
    const std::vector<json>& records = a["records 1"];
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0]["best"].is_null()) << "no record before the first finish";
    EXPECT_EQ(records[0]["attempts"], 0);

    const std::vector<json>& times = a["value runTime"];
    ASSERT_EQ(times.size(), 3u);
    EXPECT_TRUE(times[0].is_null()) << "no run time before go";
    EXPECT_EQ(a["value runFinished"], (std::vector<json>{true, true}));
    const double first = times[1].get<double>();
    const double slower = times[2].get<double>();
    EXPECT_GT(slower, first + 1.0) << "two seconds of braking cost time";

    const json& set = records[1];
    EXPECT_DOUBLE_EQ(set["best"].get<double>(), first);
    EXPECT_EQ(set["car"], 1);
    EXPECT_EQ(set["attempts"], 1);
    EXPECT_EQ(set["finished"], 1);
    ASSERT_EQ(set["splits"].size(), 2u) << "one checkpoint and the finish";
    // The last split is taken at the finish, so it equals the time of the whole run.
    EXPECT_DOUBLE_EQ(set["splits"][1].get<double>(), first);
    EXPECT_NE(set["medal"], "none");

    const json& kept = records[2];
    EXPECT_EQ(kept["best"], set["best"]);
    EXPECT_EQ(kept["splits"], set["splits"]);
    EXPECT_EQ(kept["medal"], set["medal"]);
    EXPECT_EQ(kept["attempts"], 2);
    EXPECT_EQ(kept["finished"], 2);
    // Driving time adds up both runs, while best, splits and medal stay with the first.
    EXPECT_NEAR(kept["driving"].get<double>(), first + slower, 1.0e-6);
}
