// The Settings' KEYS panel: rebinding by the next key, refusals shown on the panel, the reset and
// the steering sensitivity, driven by keys and clicks as a player would.
#include "MenuTestSupport.h"

#include "KeyTapSupport.h"

#include "engine/ui/Slider.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/settings/KeyBindingSettings.h"
#include "game/settings/SteeringSensitivity.h"
#include "vehicle/DrivingState.h"

using menutest::MenuWorld;
using vehicle::KeyAction;
using vehicle::KeyBindings;

namespace {

constexpr const char* kCard = "MainMenu/Settings/Keys/Card/";

struct KeysPanel : MenuWorld {
    KeysPanel() {
        enterMenu();
        at("MainMenu/Settings").setActive(true);
        host.runFrames(1);
        EXPECT_EQ(click("MainMenu/Settings/KeysButton"), "MainMenu/Settings/KeysButton");
        host.runFrames(1);
    }
    void key(const char* name) { keytest::tap(engine, host, name); }
    std::string cell(const std::string& name) { return text(kCard + name + "/Label"); }
    std::string message() { return text(std::string(kCard) + "Message"); }
    void choose(const std::string& name) {
        click(kCard + name);
        host.runFrames(1);
    }
    const KeyBindings& keys() { return engine.system<vehicle::DrivingState>().keys(); }
};

}  // namespace

TEST(KeySettingsPanel, ACellTakesTheNextKeyAndRefusesOneAnotherActionHolds) {
    KeysPanel w;
    ASSERT_TRUE(w.shown("MainMenu/Settings/Keys"));
    EXPECT_EQ(w.cell("GasKey"), "UP / W");
    EXPECT_EQ(w.cell("LeftPad"), "DPLEFT");
    EXPECT_EQ(w.cell("HeadlightsPad"), "-");

    w.choose("GasKey");
    EXPECT_EQ(w.cell("GasKey"), "PRESS A KEY");
    EXPECT_EQ(w.message(), "GAS: PRESS A KEY, ESCAPE CANCELS");
    w.key("Q");
    EXPECT_EQ(w.cell("GasKey"), "Q");
    EXPECT_EQ(w.keys().keys(KeyAction::Gas), (KeyBindings::Keys{"Q"}));
    EXPECT_EQ(game::storedKeyBindings(), w.keys());  // stored at once, as the console's bind does

    w.choose("BrakeKey");
    w.key("Q");
    EXPECT_EQ(w.message(), "Q already drives gas; bind that action to another key first");
    EXPECT_EQ(w.cell("BrakeKey"), "DOWN / S");
    EXPECT_EQ(w.keys().keys(KeyAction::Brake), KeyBindings::defaults().keys(KeyAction::Brake));

    // A pad cell waits for a pad button: keyboard keys pass it by.
    w.choose("HeadlightsPad");
    w.key("J");
    EXPECT_EQ(w.cell("HeadlightsPad"), "PRESS A KEY");
    w.engine.input().setButton("rightstick", true);
    w.host.runFrames(1);
    w.engine.input().setButton("rightstick", false);
    w.host.runFrames(1);
    EXPECT_EQ(w.cell("HeadlightsPad"), "RIGHTSTICK");
    EXPECT_EQ(w.cell("HeadlightsKey"), "H");

    w.choose("Reset");
    EXPECT_EQ(w.keys(), KeyBindings::defaults());
    EXPECT_EQ(game::storedKeyBindings(), KeyBindings::defaults());
    EXPECT_EQ(w.cell("GasKey"), "UP / W");
    EXPECT_EQ(w.cell("HeadlightsPad"), "-");
}

TEST(KeySettingsPanel, ByKeysAloneEnterWaitsArrowsBindAndEscapeCancelsBeforeItLeaves) {
    KeysPanel w;
    EXPECT_EQ(keytest::focusedPath(w.engine), std::string(kCard) + "GasKey");
    w.key("Return");  // the key that chose the cell is not taken as its new key
    EXPECT_EQ(w.cell("GasKey"), "PRESS A KEY");
    w.key("Right");  // steers right: refused, and the focus stays put while the cell waited
    EXPECT_EQ(w.message(), "Right already drives right; bind that action to another key first");
    EXPECT_EQ(keytest::focusedPath(w.engine), std::string(kCard) + "GasKey");

    w.key("Space");
    EXPECT_EQ(w.cell("GasKey"), "PRESS A KEY");
    w.key("Escape");  // cancels the wait; the panel stays
    EXPECT_EQ(w.cell("GasKey"), "UP / W");
    EXPECT_TRUE(w.shown("MainMenu/Settings/Keys"));
    w.key("Escape");  // now the panel's back button
    EXPECT_FALSE(w.shown("MainMenu/Settings/Keys"));
    EXPECT_TRUE(w.shown("MainMenu/Settings"));
}

TEST(KeySettingsPanel, SteeringSensitivityIsStoredAndAppliesAtTheNextStart) {
    KeysPanel w;
    auto& slider = *w.at(std::string(kCard) + "Steering").get<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.value(), 100.0f);
    slider.setValue(130.0f);
    EXPECT_EQ(w.text(std::string(kCard) + "SteeringValue"), "130 %");
    EXPECT_FLOAT_EQ(w.engine.system<vehicle::DrivingState>().steeringSensitivity(), 1.3f);
    EXPECT_EQ(game::storedSteeringPercent(), 130);

    engine::Engine next;  // the next start, on the same profile
    game::installGame(next);
    EXPECT_FLOAT_EQ(next.system<vehicle::DrivingState>().steeringSensitivity(), 1.3f);
    next.scenes().unloadAll();

    game::ProfileStore::writeInt(game::ProfileKeys::kSteeringSensitivity, 400);  // damaged
    EXPECT_EQ(game::storedSteeringPercent(), game::kDefaultSteeringPercent);
}
