// The pause panel of a real level by keys alone: P pauses with Resume focused, the arrows walk
// the panel's buttons, Enter presses the focused one.
#include "../level/GameplaySceneSupport.h"
#include "KeyTapSupport.h"

#include "engine/core/Time.h"
#include "game/level/GamePlay.h"

#include <gtest/gtest.h>

namespace {

struct KeyRun : leveltest::GameplayRun {
    KeyRun() : GameplayRun(1, 1) {
        frames(2);
        game::GamePlay::Instance->skip();
        seconds(8.6);  // past the countdown: the run is on and can pause
    }
    void key(const char* name) { keytest::tap(engine, host, name); }
    std::string focused() { return keytest::focusedPath(engine); }
};

}  // namespace

TEST(KeyboardPause, ArrowsAndEnterWorkThePausePanelAndDrivingLeavesTheKeysAlone) {
    KeyRun r;
    EXPECT_EQ(r.focused(), "-");  // driving: no panel, no focus, the arrows steer
    r.key("P");
    ASSERT_TRUE(r.shown("PausePanel"));
    r.frames(1);  // the panel takes the focus in the frame after it opens
    EXPECT_EQ(r.focused(), "PausePanel/Card/Resume");
    r.key("Down");
    EXPECT_EQ(r.focused(), "PausePanel/Card/Restart");
    r.key("Up");
    EXPECT_EQ(r.focused(), "PausePanel/Card/Resume");
    r.key("Return");
    EXPECT_FALSE(r.shown("PausePanel"));
    EXPECT_GT(r.engine.time().timeScale(), 0.0f);
    EXPECT_EQ(r.focused(), "-");
}

TEST(KeyboardPause, TheMenuButtonByKeysLeavesForTheMenu) {
    KeyRun r;
    r.key("P");
    for (int k = 0; k < 3; ++k) {
        r.key("Down");
    }
    EXPECT_EQ(r.focused(), "PausePanel/Card/Menu");
    r.key("Space");
    r.seconds(2.0);
    EXPECT_EQ(r.scene().buildIndex(), game::kMenuScene);
}
