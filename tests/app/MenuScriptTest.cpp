// The console script that plays the menu from the boot scene into level 1, run in process.
#include "app/Console.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/menu/MainMenu.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/MenuSceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using nlohmann::json;

// Runs the whole script first and checks the collected answers afterwards, so an expectation that
// fails does not stop the script halfway.
TEST(MenuScript, BootToLevelOneThroughTheShowroomAndTheLevelMap) {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Log::setEcho(false);
    // A static that an earlier test in the same process may have changed; the first reading of it
    // below must be 0.
    game::MainMenu::levelNo = 0;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine);
        app::Console console(host);
        // Only the boot scene is loaded by hand. The first scene answer must already be the menu,
        // so the game has to get there by itself.
        engine.scenes().loadSceneNow(game::kBootScene);

        std::ifstream script(std::filesystem::path(SKYRAMP_TEST_DIR) / "app/scripts/menu_to_level1.txt");
        ASSERT_TRUE(script) << "the script is missing";
        // Every answer, in order, with the command it answers; each must be a success.
        std::vector<std::pair<std::string, json>> answers;
        std::string line;
        while (std::getline(script, line)) {
            const std::string out = console.execute(line);
            if (out.empty()) {
                continue;  // a comment or a blank line
            }
            const json answer = json::parse(out);
            ASSERT_TRUE(answer.contains("result")) << answer.dump();
            answers.emplace_back(line, answer["result"]);
        }
        // Answers to the same command keep their script order, so index 0 is the earliest reading
        // and a whole list shows how a value changed.
        auto results = [&](const std::string& command) {
            std::vector<json> out;
            for (const auto& [cmd, result] : answers) {
                if (cmd == command) {
                    out.push_back(result);
                }
            }
            return out;
        };
        ASSERT_EQ(results("scene").size(), 2u);
        EXPECT_EQ(results("scene")[0]["index"], game::kMenuScene);
        EXPECT_EQ(results("scene")[1]["index"], game::kGameplayScene);
        EXPECT_EQ(results("active MainMenu/Showroom")[0], true);
        // The selection goes from car 1 to car 2, and the third reading must still find car 2.
        EXPECT_EQ(results("value carNumber"), (std::vector<json>{1, 2, 2}));
        EXPECT_EQ(results("active MainMenu/Showroom/Buy")[0], true);
        EXPECT_EQ(results("key car1")[0], 1);
        // The script starts with 3000 coins; car 2 costs what data/game.json says.
        const int left = 3000 - game::readMenuSceneData(game::gameSection("menu")).Carprice[1];
        // The price list counts from zero, so car 2 is entry 1. Taking the price from the data
        // keeps the test valid when it changes: at 1200, the store must hold 1800 and the label
        // must read "1800".
        EXPECT_EQ(results("key coins")[0], left);
        EXPECT_EQ(results("text MainMenu/Showroom/Coins/Value")[0], std::to_string(left));
        EXPECT_EQ(results("active MainMenu/SuccessMsg")[0], true);
        EXPECT_EQ(results("active MainMenu/Showroom/Select")[0], true);
        EXPECT_EQ(results("active MainMenu/Mode")[0], true);
        EXPECT_EQ(results("active MainMenu/LevelMap")[0], true);
        // Level 2 is still locked: its lock takes the touch.
        const auto locked = results("click MainMenu/LevelMap/Level2")[0];
        // The click answer names the object that received the touch, here the lock, a child of the
        // level's button, and not the button itself.
        EXPECT_EQ(locked["receiver"], "MainMenu/LevelMap/Level2/Lock");
        // The last reading must still be 1: the locked level 2 was never selected.
        EXPECT_EQ(results("value levelNo"), (std::vector<json>{0, 1, 1}));
    }
    // Cleared after the engine is gone and before the store is destroyed, so the global pointer
    // never outlives what it points to.
    engine::KeyValueStore::setCurrent(nullptr);
}
