// The menu's settings from data/game.json: the shipped file, and damaged ones.
#include "engine/core/Log.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/MenuSceneData.h"

#include <gtest/gtest.h>

using game::MenuSceneData;
using game::readMenuSceneData;
using nlohmann::json;

TEST(MenuSceneData, TheShippedPricesRiseFromAFreeFirstCarAndNoLinkIsConfigured) {
    engine::Log::setEcho(false);
    // The log is shared by the whole process, so lines from earlier tests would break the check
    // for an empty one.
    engine::Log::clear();
    const MenuSceneData data = readMenuSceneData(game::gameSection("menu"));
    EXPECT_TRUE(engine::Log::lines().empty()) << "an empty address is no fault";
    ASSERT_EQ(data.Carprice.size(), 10u);
    EXPECT_EQ(data.Carprice[0], 0);
    // Strictly rising from 0 means that the other nine cars cost something, which the purchase
    // test in MainMenuTest.cpp needs of car 2.
    for (std::size_t i = 1; i < data.Carprice.size(); ++i) {
        EXPECT_GT(data.Carprice[i], data.Carprice[i - 1]) << "car " << i + 1;
    }
    EXPECT_EQ(data.dayCoins, (std::vector<std::int32_t>{200, 300, 400, 500, 600}));
    for (const std::string* url : {&data.policyUrl, &data.rateusUrl, &data.moreUrl, &data.adUrl}) {
        EXPECT_TRUE(url->empty()) << *url;
    }
}

TEST(MenuSceneData, DamagedSettingsKeepTheirDefaultsAndAreLogged) {
    engine::Log::setEcho(false);
    // Compared against a default-built value, so the test need not change when a default does.
    const MenuSceneData defaults;
    struct Case {
        const char* section;
        const char* logged;
    };
    // The sections are valid JSON with one wrong setting apiece. A bad price is logged by its
    // zero-based index, so [5] is the sixth, and it discards the whole list: the good prices
    // around -5 are not kept. A refused address is logged with its own text.
    const Case cases[] = {
        {R"j({"Carprice": [0, 1, 2]})j", "menu.Carprice"},
        {R"j({"Carprice": [0, 1, 2, 3, 4, -5, 6, 7, 8, 9]})j", "menu.Carprice[5]"},
        {R"j({"Carprice": [0, 1, 2, 3, 4, 5.5, 6, 7, 8, 9]})j", "menu.Carprice[5]"},
        {R"j({"dailyRewardCoins": "lots"})j", "menu.dailyRewardCoins"},
        {R"j({"urls": {"policy": "javascript:alert(1)"}})j", "javascript:alert(1)"},
        {R"j({"urls": {"more": "; rm -rf ~"}})j", "rm -rf"},
        {R"j({"musicVolume": "loud"})j", "menu.musicVolume"},
    };
    for (const Case& c : cases) {
        // Two rows expect the same "menu.Carprice[5]", so a line left from the first would satisfy
        // the second.
        engine::Log::clear();
        const MenuSceneData data = readMenuSceneData(json::parse(c.section));
        EXPECT_EQ(data.Carprice, defaults.Carprice) << c.section;
        EXPECT_EQ(data.dayCoins, defaults.dayCoins) << c.section;
        EXPECT_TRUE(data.policyUrl.empty() && data.moreUrl.empty()) << c.section;
        EXPECT_FLOAT_EQ(data.musicVolume, defaults.musicVolume) << c.section;
        EXPECT_TRUE(engine::Log::contains(c.logged)) << c.section;
    }
    // A number above the range is no reason to fail: 7 comes out as 1.0.
    EXPECT_FLOAT_EQ(readMenuSceneData(json::parse(R"j({"interfaceVolume": 7})j")).interfaceVolume, 1.0f);
    // An array in place of the object is tolerated too, and gives the default prices.
    EXPECT_EQ(readMenuSceneData(json::array()).Carprice, defaults.Carprice);
}
