// Tests of the stored key bindings: they survive a restart of the profile, a damaged value falls
// back to the defaults with a log line, and the console's bind answers the table or its refusal.
#include "game/settings/KeyBindingSettings.h"

#include "game/settings/ConsoleTestSupport.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreTestSupport.h"
#include "game/level/BindAutomation.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DrivingState.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;
using vehicle::KeyAction;
using vehicle::KeyBindings;

// A profile file of the test's own, closed and opened again as the next start of the game does.
struct Profile {
    // The first opening takes the same path as a restart. The store is still null then, so the
    // reset inside does nothing.
    Profile() { reopen(); }
    // The current pointer is cleared before the members go, so it never points at a destroyed
    // store.
    ~Profile() { KeyValueStore::setCurrent(nullptr); }
    void reopen() {
        KeyValueStore::setCurrent(nullptr);
        // The old store is closed before the new one opens. The assignment alone would build the
        // new store first, with both open on one file for a moment.
        store.reset();
        store = std::make_unique<KeyValueStore>(dir / "profile.db");
        KeyValueStore::setCurrent(store.get());
    }
    // Declared before the store, so it is destroyed after it: the file is closed before its
    // directory object goes.
    storetest::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST(KeyBindingSettingsTest, BindingsSurviveARestartAndResetIsStoredToo) {
    Profile profile;
    {
        // This engine ends with the block, and the bindings it holds go with it. The second engine
        // can only get them from the profile.
        engine::Engine e;
        EXPECT_EQ(game::rebindKey(e, "nitro", "N"), "");
        EXPECT_EQ(game::rebindKey(e, "retry", "F5"), "");
    }
    profile.reopen();
    engine::Engine e;
    game::applyStoredKeyBindings(e);
    const KeyBindings& keys = e.system<vehicle::DrivingState>().keys();
    // A new key replaces the action's keyboard keys and leaves its pad buttons: both shift keys
    // give way to N, while the two pad entries stay.
    EXPECT_EQ(keys.keys(KeyAction::Nitro), (KeyBindings::Keys{"N", "pad:a", "pad:rightshoulder"}));
    EXPECT_EQ(keys.keys(KeyAction::Retry), (KeyBindings::Keys{"F5", "pad:back"}));
    game::resetKeyBindings(e);
    profile.reopen();
    EXPECT_EQ(game::storedKeyBindings(), KeyBindings::defaults());
}

TEST(KeyBindingSettingsTest, ARefusedBindIsNotStored) {
    Profile profile;
    engine::Engine e;
    // Both kinds of refusal are tried, a key that another action holds and an unknown action.
    // Neither may reach the profile or the live table.
    EXPECT_EQ(game::rebindKey(e, "gas", "Space"), "Space already drives handbrake; bind that action to another key first");
    EXPECT_EQ(game::rebindKey(e, "fly", "K"), "no action 'fly'");
    EXPECT_EQ(game::ProfileStore::readText(game::ProfileKeys::kKeyBindings), "");
    EXPECT_EQ(e.system<vehicle::DrivingState>().keys(), KeyBindings::defaults());
}

TEST(KeyBindingSettingsTest, ADamagedValueFallsBackToTheDefaultsWithALogLine) {
    Profile profile;
    game::ProfileStore::writeText(game::ProfileKeys::kKeyBindings, "\x01\x02gas;;brake=");
    // Cleared after the write, so the line found below can only come from the read that follows.
    engine::Log::clear();
    EXPECT_EQ(game::storedKeyBindings(), KeyBindings::defaults());
    EXPECT_TRUE(engine::Log::contains("stored key binding 'brake='"));
    // An integer left under the key by some other writer reads as no text: the defaults.
    game::ProfileStore::writeInt(game::ProfileKeys::kKeyBindings, 7);
    EXPECT_EQ(game::storedKeyBindings(), KeyBindings::defaults());
}

TEST(KeyBindingSettingsTest, TheConsoleBindsResetsAndRefuses) {
    Profile profile;
    consoletest::Console console("bind", game::registerBindAutomation);
    // The key name holds a space, so all the text after the action has to be taken as the key.
    auto answer = console.run("nitro Right Ctrl");
    ASSERT_EQ(answer.error, "");
    EXPECT_EQ(answer.result["nitro"], nlohmann::json::array({"Right Ctrl", "pad:a", "pad:rightshoulder"}));
    answer = console.run("brake Right Ctrl");
    EXPECT_EQ(answer.error, "Right Ctrl already drives nitro; bind that action to another key first");
    EXPECT_EQ(console.e.system<vehicle::DrivingState>().keys().keys(KeyAction::Brake), (KeyBindings::Keys{"Down", "S"}));
    answer = console.run("reset");
    EXPECT_EQ(answer.result["nitro"], nlohmann::json::array({"Left Shift", "Right Shift", "pad:a", "pad:rightshoulder"}));
    // An action without a key gets the usage text, while no argument at all gets the whole table.
    EXPECT_EQ(console.run("gas").error, "bind [reset | ACTION KEY]");
    EXPECT_EQ(console.run("").result["pause"], nlohmann::json::array({"P", "Escape", "pad:start"}));
}

}  // namespace
