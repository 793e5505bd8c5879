// The Settings' GHOST panel by keys alone: opened from Settings, its two choices stepped and
// stored, left again with Escape.
#include "MenuTestSupport.h"

#include "KeyTapSupport.h"

#include "game/settings/GhostSettings.h"

using menutest::MenuWorld;

TEST(GhostPanel, KeysOpenItStepBothChoicesAndEscapeLeavesIt) {
    MenuWorld w;
    w.enterMenu();
    for (const char* opener : {"MainMenu/Home/Settings", "MainMenu/Settings/GhostButton"}) {
        w.click(opener);
        w.host.runFrames(1);
    }
    ASSERT_TRUE(w.shown("MainMenu/Settings/Ghost"));
    const auto tap = [&w](const char* key) { keytest::tap(w.engine, w.host, key); };
    // From the top of the panel down to the first row, then the second.
    for (const char* row : {"MainMenu/Settings/Ghost/Card/Ghost", "MainMenu/Settings/Ghost/Card/Source"}) {
        for (int i = 0; i < 4 && keytest::focusedPath(w.engine) != row; ++i) {
            tap("Down");
        }
        ASSERT_EQ(keytest::focusedPath(w.engine), row);
        tap("Return");
    }
    EXPECT_FALSE(game::GhostSettings::stored().on);
    EXPECT_EQ(game::GhostSettings::stored().source, game::GhostSource::Author);
    EXPECT_EQ(w.at("MainMenu/Settings/Ghost/Card/Ghost/Label").get<engine::Text>()->text, "OFF");
    EXPECT_EQ(w.at("MainMenu/Settings/Ghost/Card/Source/Label").get<engine::Text>()->text, "AUTHOR");
    tap("Escape");
    EXPECT_FALSE(w.shown("MainMenu/Settings/Ghost"));
    EXPECT_TRUE(w.shown("MainMenu/Settings"));
}
