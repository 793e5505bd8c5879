// The "SHOW FPS" counter: in every scene while the setting is on, from real frame times; absent otherwise.
#include "../menu/MenuTestSupport.h"

#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

using menutest::MenuWorld;

TEST(FrameRateCounter, ShowsTheRealFrameRateOnlyWhileTheSettingIsOn) {
    MenuWorld w;
    w.enterMenu();
    EXPECT_EQ(w.scene().findPath("FrameRate"), nullptr);  // off by default

    game::ProfileStore::writeInt(game::ProfileKeys::kShowFrameRate, 1);
    w.enterMenu();  // the next scene takes it
    ASSERT_NE(w.scene().findPath("FrameRate"), nullptr);
    engine::HeadlessHost fifty(w.engine, 50.0);  // real frames of 1/50 s
    fifty.runFrames(60);
    EXPECT_TRUE(w.shown("FrameRate"));
    EXPECT_EQ(w.text("FrameRate/Label"), "50 FPS");

    game::ProfileStore::writeInt(game::ProfileKeys::kShowFrameRate, 0);
    w.enterMenu();
    EXPECT_EQ(w.scene().findPath("FrameRate"), nullptr);
}
