#include "MenuTestSupport.h"

#include "engine/render/Camera.h"

using menutest::MenuWorld;

TEST(StageCameraGate, TheStageIsDrawnOnlyWhileTheShowroomLetsItShowThrough) {
    MenuWorld w;
    w.enterMenu();
    w.host.runFrames(1);
    engine::Camera& camera = *w.at("Stage/MenuCamera").get<engine::Camera>();
    EXPECT_FALSE(camera.enabled());  // the home panel covers the screen
    w.click("MainMenu/Home/Play");
    w.seconds(1.2);  // "play" shows the loading panel for 0.9 s, then the showroom
    ASSERT_TRUE(w.shown("MainMenu/Showroom"));
    EXPECT_TRUE(camera.enabled());
    w.click("MainMenu/Showroom/Back");
    w.host.runFrames(1);
    EXPECT_FALSE(camera.enabled());
}
