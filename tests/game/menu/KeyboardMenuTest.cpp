// The menu by keys alone, as a player without a mouse: home, showroom, mode, level map into
// level 1, the garage and back, with the car changed by left and right.
#include "MenuTestSupport.h"

#include "KeyTapSupport.h"

using game::MainMenu;
using menutest::MenuWorld;

namespace {

constexpr int kCars = 10;  // the showroom wraps after its tenth car

struct KeyMenu : MenuWorld {
    KeyMenu() { enterMenu(); }
    void key(const char* name) { keytest::tap(engine, host, name); }
    std::string focused() { return keytest::focusedPath(engine); }
};

}  // namespace

TEST(KeyboardMenu, FromHomeThroughShowroomModeAndMapIntoLevelOne) {
    KeyMenu w;
    EXPECT_EQ(w.focused(), "MainMenu/Home/Play");
    w.key("Return");
    w.seconds(1.2);  // the short loading screen before the showroom
    ASSERT_TRUE(w.shown("MainMenu/Showroom"));
    EXPECT_EQ(w.focused(), "MainMenu/Showroom/Select");
    w.key("Space");
    ASSERT_TRUE(w.shown("MainMenu/Mode"));
    EXPECT_EQ(w.focused(), "MainMenu/Mode/Career");
    w.key("Return");
    ASSERT_TRUE(w.shown("MainMenu/LevelMap"));
    EXPECT_EQ(w.focused(), "MainMenu/LevelMap/Level1");
    w.key("Return");
    EXPECT_EQ(MainMenu::levelNo, 1);
    w.seconds(0.7);
    EXPECT_EQ(w.scene().buildIndex(), game::kGameplayScene);
    EXPECT_EQ(w.gameplayBuilds, 1);
}

TEST(KeyboardMenu, LeftAndRightChangeTheShowroomCarAndUpDownStillMoveTheFocus) {
    KeyMenu w;
    w.key("Return");
    w.seconds(1.2);
    ASSERT_TRUE(w.shown("MainMenu/Showroom"));
    const int first = MainMenu::carNumber;
    w.key("Right");
    EXPECT_EQ(MainMenu::carNumber, first % kCars + 1);
    EXPECT_EQ(w.focused(), "MainMenu/Showroom/Buy");  // car 2 is for sale: Buy replaces Select
    w.engine.input().setButton("leftshoulder", true);
    w.host.runFrames(1);
    w.engine.input().setButton("leftshoulder", false);
    w.host.runFrames(1);
    EXPECT_EQ(MainMenu::carNumber, first);
    EXPECT_EQ(w.focused(), "MainMenu/Showroom/Select");
    w.key("Up");
    EXPECT_NE(w.focused(), "MainMenu/Showroom/Select");
    // Escape keeps its meaning: the showroom's back button.
    w.key("Escape");
    EXPECT_TRUE(w.shown("MainMenu/Home"));
    EXPECT_EQ(w.focused(), "MainMenu/Home/Play");
}

TEST(KeyboardMenu, TheGarageOpensFromHomeAndChangesTheCarByKeys) {
    KeyMenu w;
    w.key("Down");
    w.key("Right");
    EXPECT_EQ(w.focused(), "MainMenu/Home/Garage");
    w.key("Return");
    ASSERT_TRUE(w.shown("MainMenu/Garage"));
    ASSERT_NE(w.focused(), "-");
    EXPECT_EQ(w.focused().rfind("MainMenu/Garage/", 0), 0u) << w.focused();
    const int first = MainMenu::carNumber;
    w.key("Right");
    EXPECT_EQ(MainMenu::carNumber, first % kCars + 1);
    w.key("Tab");
    w.key("Escape");
    EXPECT_TRUE(w.shown("MainMenu/Home"));
    EXPECT_FALSE(w.shown("MainMenu/Garage"));
}
