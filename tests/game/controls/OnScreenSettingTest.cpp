// The Settings row "On-screen controls": each press takes the next of Auto, Always, Never,
// stores it and gives it to the driving controls.
#include "LayoutTestSupport.h"

#include "engine/ui/Text.h"
#include "game/level/ControlMode.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DriveControls.h"

using game::OnScreenChoice;
using vehicle::OnScreenControls;

TEST(OnScreenSetting, EachPressStoresAndAppliesTheNextChoice) {
    layouttest::LayoutWorld w;
    w.engine.scenes().loadSceneNow(game::kMenuScene);
    w.host.runFrames(1);
    w.click("MainMenu/Home/Settings");
    const std::string row = "MainMenu/Settings/Controls/OnScreen";
    auto caption = [&] { return w.at(row + "/Label").get<engine::Text>()->text; };
    EXPECT_EQ(caption(), "ON-SCREEN: AUTO");  // a new profile drives in Auto

    struct Step {
        const char* caption;
        OnScreenControls applied;
    };
    for (const Step& s : {Step{"ON-SCREEN: ALWAYS", OnScreenControls::Always}, Step{"ON-SCREEN: NEVER", OnScreenControls::Never},
                          Step{"ON-SCREEN: AUTO", OnScreenControls::Auto}}) {
        w.click(row);
        EXPECT_EQ(caption(), s.caption);
        EXPECT_EQ(game::ProfileStore::readInt(game::ProfileKeys::kOnScreenControls, -1), static_cast<int>(s.applied));
        EXPECT_EQ(vehicle::DriveControls::onScreenControls(w.engine), s.applied) << s.caption;
    }

    // A menu built afresh (the next start) reads the stored choice.
    w.click(row);
    w.engine.scenes().loadSceneNow(game::kMenuScene);
    w.host.runFrames(1);
    EXPECT_EQ(caption(), "ON-SCREEN: ALWAYS");
}
