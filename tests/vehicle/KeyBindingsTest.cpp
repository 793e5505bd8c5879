// Key bindings: rebinding moves an action to its new key, a key can drive one action only, reset
// and the stored text.
#include "vehicle/DriveControls.h"
#include "vehicle/KeyBindings.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>

using vehicle::DriveControls;
using vehicle::KeyAction;
using vehicle::KeyBindings;

namespace {

// Checks the rules of the key table: which key drives which action, what bind refuses, and how the
// table is written to text and read back. This helper presses one key on a fresh Input and returns
// the throttle, so a binding is judged by its effect on driving as well as by its stored names.
// The other tests compare whole tables or key lists, with the defaults as the reference.
float throttleWith(const KeyBindings& keys, const char* key) {
    engine::Input input;
    input.setKey(key, true);
    return DriveControls::readDevices(input, keys).throttle;
}

TEST(KeyBindingsTest, AReboundKeyDrivesTheActionAndTheOldKeysNoLonger) {
    KeyBindings keys;
    EXPECT_EQ(keys.bind(KeyAction::Gas, "I"), "");
    EXPECT_FLOAT_EQ(throttleWith(keys, "I"), 1.0f);
    EXPECT_FLOAT_EQ(throttleWith(keys, "Up"), 0.0f);
    EXPECT_FLOAT_EQ(throttleWith(keys, "W"), 0.0f);
    EXPECT_EQ(keys.actionOf("i"), KeyAction::Gas);  // names compare without case
    EXPECT_FALSE(keys.actionOf("Up").has_value());
    // Binding an action to a key it already has is no clash.
    EXPECT_EQ(keys.bind(KeyAction::Gas, "I"), "");
}

TEST(KeyBindingsTest, AKeyOfAnotherActionOrAnUnstorableNameIsRefusedAndChangesNothing) {
    KeyBindings keys;
    // S is a default brake key. The clash is found despite the lower case, and the message repeats
    // the name as it was passed in.
    const std::string brake = keys.bind(KeyAction::Gas, "s");
    EXPECT_EQ(brake, "s already drives brake; bind that action to another key first");
    EXPECT_EQ(keys.bind(KeyAction::Retry, "Escape"), "Escape already drives pause; bind that action to another key first");
    // Besides the empty name and the leading space, these contain the characters that separate
    // actions, keys and entries in the stored text.
    for (const char* bad : {"", "A=B", "K,L", "x;y", " Q"}) {
        EXPECT_NE(keys.bind(KeyAction::Gas, bad), "") << '"' << bad << '"';
    }
    EXPECT_EQ(keys, KeyBindings::defaults());
}

TEST(KeyBindingsTest, ResetRestoresTheDefaults) {
    KeyBindings keys;
    keys.bind(KeyAction::Pause, "F1");
    keys.bind(KeyAction::Brake, "K");
    keys.reset();
    EXPECT_EQ(keys, KeyBindings::defaults());
    EXPECT_EQ(keys.keys(KeyAction::Pause), (KeyBindings::Keys{"P", "Escape", "pad:start"}));
}

// A name starting with "pad:" replaces only the action's pad buttons, any other name only its
// keyboard keys. F1 thus removes P and Escape but keeps pad:start.
TEST(KeyBindingsTest, TheKeyboardAndThePadAreBoundApart) {
    KeyBindings keys;
    EXPECT_EQ(keys.bind(KeyAction::Pause, "F1"), "");
    EXPECT_EQ(keys.keys(KeyAction::Pause), (KeyBindings::Keys{"F1", "pad:start"}));
    EXPECT_EQ(keys.bind(KeyAction::Pause, "pad:guide"), "");
    EXPECT_EQ(keys.keys(KeyAction::Pause), (KeyBindings::Keys{"F1", "pad:guide"}));
    EXPECT_EQ(keys.bind(KeyAction::Pause, "pad:y"), "pad:y already drives camera; bind that action to another key first");
    engine::Input input;
    // The Input knows the button without the "pad:" prefix, which exists only in binding names.
    input.setButton("guide", true);
    EXPECT_TRUE(keys.held(input, KeyAction::Pause));
    input.setButton("guide", false);
    input.setButton("start", true);
    EXPECT_FALSE(keys.held(input, KeyAction::Pause));
}

TEST(KeyBindingsTest, TheTextReadsBackAndAMovedDefaultKeyStaysWithItsNewAction) {
    KeyBindings keys;
    keys.bind(KeyAction::Brake, "K");
    keys.bind(KeyAction::Gas, "S");  // brake's old key, now free; gas comes first in the text
    std::vector<std::string> rejected;
    // Reading gas=S must not clash with the default S of brake, whose own entry comes later in the
    // text.
    EXPECT_EQ(KeyBindings::fromText(keys.text(), &rejected), keys);
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(KeyBindings::fromText(KeyBindings::defaults().text()), KeyBindings::defaults());
}

struct DamagedCase {
    const char* text;
    // The refused entries, whole and spelled as in the text.
    std::vector<std::string> rejected;
    KeyAction action;
    KeyBindings::Keys keys;  // what `action` ends up with
};

class DamagedText : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedText, FallsBackToTheDefaultKeys) {
    const DamagedCase& c = GetParam();
    std::vector<std::string> rejected;
    const KeyBindings keys = KeyBindings::fromText(c.text, &rejected);
    EXPECT_EQ(rejected, c.rejected) << c.text;
    EXPECT_EQ(keys.keys(c.action), c.keys) << c.text;
    // A refused entry or a key taken by another action must still leave something to press for
    // every action.
    for (int a = 0; a < vehicle::kKeyActionCount; ++a) {
        EXPECT_FALSE(keys.keys(static_cast<KeyAction>(a)).empty()) << c.text << " leaves action " << a << " without keys";
    }
}

// Entries are judged one by one, so a bad one does not spoil its neighbours. The first claim wins:
// in "gas=I;brake=I" brake is refused and keeps Down and S. A key repeated within one entry
// refuses that whole entry. With "pause=W" gas loses W from its defaults and is left with Up.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedText,
    ::testing::Values(DamagedCase{"garbage", {"garbage"}, KeyAction::Gas, {"Up", "W"}},
                      DamagedCase{"gas=", {"gas="}, KeyAction::Gas, {"Up", "W"}},
                      DamagedCase{"fly=K;gas=I", {"fly=K"}, KeyAction::Gas, {"I"}},
                      DamagedCase{"gas=I;brake=I", {"brake=I"}, KeyAction::Brake, {"Down", "S"}},
                      DamagedCase{"gas=I;gas=J", {"gas=J"}, KeyAction::Gas, {"I"}},
                      DamagedCase{"brake=W,W", {"brake=W,W"}, KeyAction::Brake, {"Down", "S"}},
                      // A stored key a default would also want stays with the stored action.
                      DamagedCase{"pause=W", {}, KeyAction::Gas, {"Up"}}));

}  // namespace
