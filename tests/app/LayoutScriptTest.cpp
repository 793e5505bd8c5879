// The console script that arranges a control in the layout editor and reads it back in play.
#include "app/Console.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonIndex.h"
#include "game/controls/buttonset.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;

// Feeds the script file to one console line by line and keeps each answer beside the command that
// produced it, so the checks afterwards can compare readings of the same command taken at
// different moments of the run.
TEST(LayoutScript, AControlArrangedInTheEditorIsWhereThePlayerPutItInPlay) {
    // Declared outside the inner block so that it outlives the engine, the host and the console,
    // which are destroyed while it is still the current store.
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Log::setEcho(false);
    // Both are static and keep their values between tests in one process, so they are reset before
    // the script depends on them.
    game::buttonset::move = false;
    game::buttonIndex::i = 0;
    std::vector<std::pair<std::string, json>> answers;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine);
        app::Console console(host);
        engine.scenes().loadSceneNow(game::kBootScene);

        std::ifstream script(std::filesystem::path(SKYRAMP_TEST_DIR) / "app/scripts/layout_in_play.txt");
        ASSERT_TRUE(script) << "the script is missing";
        std::string line;
        while (std::getline(script, line)) {
            const std::string out = console.execute(line);
            // A line that gives no answer has nothing to parse, and json::parse would throw on an
            // empty string.
            if (out.empty()) {
                continue;
            }
            const json answer = json::parse(out);
            ASSERT_TRUE(answer.contains("result")) << answer.dump();
            answers.emplace_back(line, answer["result"]);
        }
        engine.scenes().unloadAll();
    }
    engine::KeyValueStore::setCurrent(nullptr);

    // Collects the answers to one command in script order. The text must match the script line
    // exactly; a command the script never ran gives an empty list, so indexing with [0] relies on
    // the script containing it.
    auto results = [&](const std::string& command) {
        std::vector<json> out;
        for (const auto& [cmd, result] : answers) {
            if (cmd == command) {
                out.push_back(result);
            }
        }
        return out;
    };
    const auto editor = results("rect MainMenu/Layout/SteerRight");
    // One reading comes before the drag and one after it; both are indexed below, so the count has
    // to be right first.
    ASSERT_EQ(editor.size(), 2u);
    const game::ControlPlace& designed = game::kControlPlaces[3];
    EXPECT_EQ(editor[0]["position"], json::array({designed.position.x, designed.position.y, 0.0f}));
    // The index 3 ties the checks together: it selects kControlPlaces[3] above and is the number
    // in the ButtonX3, ButtonY3 and s3 keys below.
    EXPECT_EQ(results("value i"), std::vector<json>{3});
    // The drag begins with its first step of (20, 15), which moves nothing; nine steps follow.
    const json& arranged = editor[1]["position"];
    // Nine steps of 20 give 180 across, and nine of 15 give 135 on the next line. Counting the
    // first step as well would give 200 and 150.
    EXPECT_FLOAT_EQ(arranged[0].get<float>(), designed.position.x + 180.0f);
    EXPECT_FLOAT_EQ(arranged[1].get<float>(), designed.position.y + 135.0f);
    EXPECT_EQ(editor[1]["scale"], json::array({0.6f, 0.6f, game::kLayoutScale}));
    // The stored keys are compared with the position the editor reported, not with the designed
    // one, so this shows that the moved place was saved.
    EXPECT_EQ(results("key ButtonX3")[0], arranged[0]);
    EXPECT_EQ(results("key ButtonY3")[0], arranged[1]);
    EXPECT_EQ(results("key ButtonX33")[0], 1.0f);
    EXPECT_EQ(results("key s3")[0], 0.6f);
    EXPECT_EQ(results("key s33")[0], 1.0f);

    EXPECT_EQ(results("active CarCanvas")[0], true);
    const auto play = results("rect CarCanvas/SteerRight");
    ASSERT_EQ(play.size(), 1u);
    // The whole position is compared, depth included, and exactly: play must reproduce what the
    // editor showed without any rounding on the way through the store.
    EXPECT_EQ(play[0]["position"], arranged);
    EXPECT_EQ(play[0]["scale"], editor[1]["scale"]);
    EXPECT_EQ(play[0]["shown"], true);
}

// Covers a missing argument, one argument too many, a path that leads nowhere and a name that has
// no rectangle to report.
TEST(LayoutScript, RectAnswersAnErrorForAnythingThatIsNotAWidget) {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Log::setEcho(false);
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine);
        app::Console console(host);
        engine.scenes().loadSceneNow(game::kMenuScene);
        host.runFrames(1);
        for (const char* line : {"rect", "rect A B", "rect No/Such/Path", "rect MenuMusic"}) {
            const json answer = json::parse(console.execute(line));
            EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
        }
        // A hidden widget is still measured: the editor's pictures before the editor opens.
        const json gas = json::parse(console.execute("rect MainMenu/Layout/Gas"))["result"];
        EXPECT_EQ(gas["shown"], false);
        const glm::vec2 p = game::kControlPlaces[0].position;
        // Half the drawn size, because the corners lie on either side of the centre: a width of
        // 100 at a scale of 2 would reach 100 to the left and 100 to the right.
        const glm::vec2 half = game::kControlPlaces[0].size * game::kLayoutScale * 0.5f;
        ASSERT_EQ(gas["corners"].size(), 4u);
        // Corner 0 has the lowest x and y and corner 2 the highest, so these two opposite corners
        // fix the whole rectangle.
        EXPECT_FLOAT_EQ(gas["corners"][0][0].get<float>(), p.x - half.x);
        EXPECT_FLOAT_EQ(gas["corners"][0][1].get<float>(), p.y - half.y);
        EXPECT_FLOAT_EQ(gas["corners"][2][0].get<float>(), p.x + half.x);
        EXPECT_FLOAT_EQ(gas["corners"][2][1].get<float>(), p.y + half.y);
        engine.scenes().unloadAll();
    }
    engine::KeyValueStore::setCurrent(nullptr);
}
