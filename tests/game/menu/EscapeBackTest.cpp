/*
 * Drives the menu with simulated Escape presses and checks which panel each one leaves showing.
 * From Settings the key leads back to Home; on Home it opens the quit question, which a second
 * press closes without quitting.
 */
#include "MenuTestSupport.h"

#include "game/menu/EscapeBack.h"

using menutest::MenuWorld;

namespace {

// The frame run after the release lets a following call count as a new press.
void pressEscape(MenuWorld& w) {
    w.engine.input().setKey("Escape", true);
    w.host.runFrames(1);
    w.engine.input().setKey("Escape", false);
    w.host.runFrames(1);
}

}  // namespace

TEST(EscapeBack, LeavesThePanelOnTopThroughItsBackButton) {
    MenuWorld w;
    w.enterMenu();
    w.click("MainMenu/Home/Settings");
    w.host.runFrames(1);
    ASSERT_TRUE(w.shown("MainMenu/Settings"));
    ASSERT_FALSE(w.shown("MainMenu/Home"));
    pressEscape(w);
    EXPECT_FALSE(w.shown("MainMenu/Settings"));
    EXPECT_TRUE(w.shown("MainMenu/Home"));
}

TEST(EscapeBack, OnTheHomePanelAsksWhetherToQuit) {
    MenuWorld w;
    w.enterMenu();
    ASSERT_FALSE(w.shown("MainMenu/Quit"));
    pressEscape(w);
    EXPECT_TRUE(w.shown("MainMenu/Quit"));
    // A second Escape answers "no" and the game goes on.
    pressEscape(w);
    EXPECT_FALSE(w.shown("MainMenu/Quit"));
    EXPECT_FALSE(w.engine.app().quitRequested());
}
