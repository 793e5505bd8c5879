// The level map's locks and progress, and the rule that opens the next level.
#include "MenuTestSupport.h"

#include "engine/ui/Image.h"
#include "game/menu/LevelLock.h"
#include "game/profile/ProfileStore.h"

#include <optional>
#include <vector>

using game::MainMenu;
using game::ProfileStore;
using menutest::MenuWorld;

namespace {

std::string levelButton(int level) { return "MainMenu/LevelMap/Level" + std::to_string(level); }

}  // namespace

TEST(LevelLockImages, LocksBarsAndNumbersFollowTheStoredHighestLevel) {
    struct Case {
        std::optional<int> levels;  // stored "levels"; nothing: a fresh profile
        int highestOpen;            // levels 1..this have no lock
        float bar;
        const char* number;
    };
    // Below 2 nothing is assigned: the bar and number keep what the scene gives them.
    const std::vector<Case> cases{{std::nullopt, 1, 0.1f, "1"}, {0, 1, 0.1f, "1"}, {1, 1, 0.1f, "1"},
                                  {2, 2, 0.2f, "2"},           {7, 7, 0.7f, "7"}, {10, 10, 1.0f, "10"},
                                  // Never written by the game; a hand-edited profile still works.
                                  {42, 10, 1.0f, "42"}};
    for (const Case& c : cases) {
        MenuWorld w;
        if (c.levels) {
            ProfileStore::writeInt("levels", *c.levels);
        }
        w.enterMenu();
        w.menu().MenuSelection("Levels");
        w.host.runFrames(1);
        const std::string label = c.levels ? std::to_string(*c.levels) : "absent";
        for (int level = 2; level <= 10; ++level) {
            EXPECT_EQ(w.shown(levelButton(level) + "/Lock"), level > c.highestOpen) << label << " level " << level;
            EXPECT_EQ(w.at(levelButton(level)).child(1)->name(), "Lock");
        }
        EXPECT_FLOAT_EQ(w.at("MainMenu/LevelMap/Progress/Bar").get<engine::Image>()->fillAmount(), c.bar) << label;
        EXPECT_EQ(w.text("MainMenu/LevelMap/Progress/Number"), c.number) << label;
    }
}

TEST(LevelLockImages, AShownLockTakesTheTouchOfItsLevelAndAnOpenLevelStarts) {
    MenuWorld w;
    ProfileStore::writeInt("levels", 2);
    w.enterMenu();
    w.menu().MenuSelection("Levels");
    w.host.runFrames(1);
    EXPECT_EQ(w.click(levelButton(3)), levelButton(3) + "/Lock");
    w.seconds(1.0);
    EXPECT_EQ(MainMenu::levelNo, 0);
    EXPECT_EQ(w.scene().buildIndex(), game::kMenuScene);

    EXPECT_EQ(w.click(levelButton(2)), levelButton(2));
    EXPECT_EQ(MainMenu::levelNo, 2);
    w.seconds(1.0);
    EXPECT_EQ(w.scene().buildIndex(), game::kGameplayScene);
}

TEST(LevelLock, EachActivationOpensTheLevelAfterTheOneJustPlayed) {
    struct Case {
        int levelNo;
        std::optional<int> before;
        std::optional<int> after;  // nothing: the key stays absent
    };
    const std::vector<Case> cases{
        {1, std::nullopt, 2}, {3, 7, 7},   {7, 7, 8},  {9, 9, 10},
        {10, 10, 10},         {10, 9, 9},  // the last level opens nothing
        {0, std::nullopt, std::nullopt},  // no level chosen yet: nothing to open
    };
    for (const Case& c : cases) {
        MenuWorld w;
        // A stand-in for the level-complete panel: an object shown once per completion.
        w.engine.scenes().registerScene(9, "LockStage", [](engine::Scene& s) {
            engine::Object& panel = s.createObject("Complete");
            panel.add<game::LevelLock>();
            panel.setActive(false);
        });
        w.engine.scenes().loadSceneNow(9);
        if (c.before) {
            ProfileStore::writeInt("levels", *c.before);
        }
        MainMenu::levelNo = c.levelNo;
        w.host.runFrames(2);
        EXPECT_EQ(ProfileStore::contains("levels"), c.before.has_value()) << "inactive: nothing yet";
        w.at("Complete").setActive(true);
        if (c.after) {
            EXPECT_EQ(ProfileStore::readInt("levels"), *c.after) << "levelNo " << c.levelNo;
        } else {
            EXPECT_FALSE(ProfileStore::contains("levels")) << "levelNo " << c.levelNo;
        }
    }
}
