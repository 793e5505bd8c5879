// Tests of game::ProfileKeys: every family forms the game's keys, and no two keys meet.
#include "game/profile/ProfileKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

namespace keys = game::ProfileKeys;
using keys::Upgrade;

// One row of the table below. The key is formed while the table is built, so the loop only has two
// strings to compare; the note is printed when they differ and may be empty.
struct Case {
    std::string formed;
    std::string expected;
    const char* note;
};

// Each key is checked against a literal, not against another helper, because values are stored
// under these strings: with a changed spelling a saved value would no longer be found and the
// default would come back. Car indices start at 0, so car 1 is "car0". Except for button 1, a flag
// writes its index twice after the prefix: button 10's position flag is "ButtonX" + "10" + "10".
TEST(ProfileKeys, FormTheGamesStoredKeys) {
    const Case cases[] = {
        // formed                               expected          note
        {keys::car(0), "car0", "car 1"},
        {keys::car(9), "car9", "car 10"},
        {keys::indexed("ButtonRZ", 11), "ButtonRZ11", "the documented example"},
        {keys::upgradeLevel(Upgrade::Engine, 0), "LvlEngine0", ""},
        {keys::upgradeLevel(Upgrade::Nitro, 3), "LvlNitro3", ""},
        {keys::upgradeLevel(Upgrade::Handle, 9), "LvlHandle9", ""},
        {keys::upgradeLevel(Upgrade::Speed, 5), "LvlSpeed5", ""},
        {keys::upgradePrice(Upgrade::Engine, 9), "priceEngine9", ""},
        {keys::upgradePrice(Upgrade::Nitro, 0), "priceNitro0", ""},
        {keys::upgradePrice(Upgrade::Handle, 4), "priceHandle4", ""},
        {keys::upgradePrice(Upgrade::Speed, 1), "priceSpeed1", ""},
        {keys::buttonX(10), "ButtonX10", "value of button 10"},
        {keys::positionFlag(10), "ButtonX1010", "its flag repeats the index"},
        {keys::buttonX(0), "ButtonX0", ""},
        {keys::positionFlag(0), "ButtonX00", "the fresh-store edge case reads this"},
        {keys::buttonY(7), "ButtonY7", ""},
        {keys::buttonZ(11), "ButtonZ11", ""},
        {keys::buttonRX(0), "ButtonRX0", ""},
        {keys::buttonRY(5), "ButtonRY5", ""},
        {keys::buttonRZ(11), "ButtonRZ11", ""},
        {keys::buttonOpacity(0), "t0", ""},
        {keys::opacityFlag(0), "t00", ""},
        {keys::buttonOpacity(10), "t10", ""},
        {keys::opacityFlag(10), "t1010", ""},
        {keys::buttonSize(4), "s4", ""},
        {keys::sizeFlag(4), "s44", ""},
        {keys::sizeFlag(11), "s1111", ""},
        {keys::positionFlag(11), "ButtonX1111", ""},
        // The layout key clash: button 11's values keep the plain keys ...
        {keys::buttonX(11), "ButtonX11", "button 11's x, under the name stored profiles use"},
        {keys::buttonOpacity(11), "t11", "button 11's opacity, under the name stored profiles use"},
        {keys::buttonSize(11), "s11", "button 11's size, under the name stored profiles use"},
        // ... and button 1's flags get keys of their own.
        {keys::positionFlag(1), "ButtonX11#flag", "button 1's position flag"},
        {keys::opacityFlag(1), "t11#flag", "button 1's opacity flag"},
        {keys::sizeFlag(1), "s11#flag", "button 1's size flag"},
        {keys::buttonX(1), "ButtonX1", ""},
    };
    // EXPECT, not ASSERT, so one wrong key does not hide the rows after it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.formed, c.expected) << c.note;
    }
}

// Spelling and letter case are part of the stored format, "suspention" included. Tidying one of
// these names alone would make existing profiles read the default for it.
TEST(ProfileKeys, SingleKeysAreLetterForLetter) {
    EXPECT_EQ(keys::kCoins, "coins");
    EXPECT_EQ(keys::kControl, "control");
    EXPECT_EQ(keys::kLevels, "levels");
    EXPECT_EQ(keys::kRim, "rim");
    EXPECT_EQ(keys::kFrontSuspension, "f_suspention");
    EXPECT_EQ(keys::kRearSuspension, "r_suspention");
    EXPECT_EQ(keys::kFrontSize, "f_size");
    EXPECT_EQ(keys::kRearSize, "r_size");
    EXPECT_EQ(keys::kFrontCollider, "F_Collider");
    EXPECT_EQ(keys::kRearCollider, "R_Collider");
    EXPECT_EQ(keys::kSavedDate, "SavedDate");
    EXPECT_EQ(keys::kRewards, "Rewards");
    EXPECT_EQ(keys::kRewardscore, "Rewardscore");
    EXPECT_EQ(keys::kMusic, "Music");
    EXPECT_EQ(keys::kUISound, "UISound");
    EXPECT_EQ(keys::kMusicStored, "Music00");
    EXPECT_EQ(keys::kUISoundStored, "UISound00");
    EXPECT_EQ(keys::kLoad, "load");
    EXPECT_EQ(keys::kStartGame, "StartGame");
    EXPECT_EQ(keys::kEngineSound, "EngineSound");
    EXPECT_EQ(keys::kReset, "Reset");
    EXPECT_EQ(keys::kChoice, "Choice");
}

// Every key the game can form, with who it belongs to: no two owners may share a string.
TEST(ProfileKeys, NoTwoKeysOfTheGameAreTheSameString) {
    // Maps each key to a description of the first owner that formed it.
    std::map<std::string, std::string> owner;
    // emplace leaves an existing entry alone, so on a clash it->second still names the first owner
    // and the message can show both.
    auto add = [&](const std::string& key, const std::string& what) {
        auto [it, fresh] = owner.emplace(key, what);
        EXPECT_TRUE(fresh) << '"' << key << "\" is both " << it->second << " and " << what;
    };
    // The list is written out by hand: a new single key has to be added here and to the 22 in the
    // count at the end.
    for (std::string_view key :
         {keys::kCoins, keys::kControl, keys::kLevels, keys::kRim, keys::kLoad, keys::kStartGame, keys::kEngineSound,
          keys::kFrontSuspension, keys::kRearSuspension, keys::kFrontSize, keys::kRearSize, keys::kFrontCollider,
          keys::kRearCollider, keys::kRewards, keys::kRewardscore, keys::kMusic, keys::kUISound, keys::kMusicStored,
          keys::kUISoundStored, keys::kReset, keys::kChoice, keys::kSavedDate}) {
        add(std::string(key), "a single key");
    }
    // Each of the ten indices gives nine keys: one for the car, then a level and a price for each
    // of four upgrades.
    for (int i = 0; i <= 9; ++i) {
        const std::string n = std::to_string(i);
        add(keys::car(i), "car " + n);
        for (Upgrade u : {Upgrade::Engine, Upgrade::Nitro, Upgrade::Handle, Upgrade::Speed}) {
            add(keys::upgradeLevel(u, i), "level of upgrade " + std::string(keys::upgradeName(u)) + n);
            add(keys::upgradePrice(u, i), "price of upgrade " + std::string(keys::upgradeName(u)) + n);
        }
    }
    // std::function gives the eleven key makers one call signature, so one loop can run them all
    // over each button.
    const std::pair<const char*, std::function<std::string(int)>> layout[] = {
        {"x", keys::buttonX},           {"y", keys::buttonY},          {"z", keys::buttonZ},
        {"position flag", keys::positionFlag}, {"default x", keys::buttonRX}, {"default y", keys::buttonRY},
        {"default z", keys::buttonRZ},  {"opacity", keys::buttonOpacity}, {"opacity flag", keys::opacityFlag},
        {"size", keys::buttonSize},     {"size flag", keys::sizeFlag},
    };
    // The range has to reach 11, because a doubled one-digit index can meet a plain two-digit one:
    // "ButtonX" + "1" + "1" spells the same as "ButtonX" + "11".
    for (int k = 0; k <= 11; ++k) {
        for (const auto& [what, form] : layout) {
            add(form(k), std::string(what) + " of button " + std::to_string(k));
        }
    }
    // 22 + 90 + 132 = 244 keys. A clash leaves the map short, and a list or range changed without
    // this sum fails here too, even when no two keys meet.
    EXPECT_EQ(owner.size(), 22u + 10u * 9u + 12u * 11u);
}

// Within 0 to 11 only 1 doubles into another button's index, "11"; 0 gives "00", 2 gives "22" and
// 10 gives "1010", none of which is an index in the range. The other flags therefore keep the
// doubled form.
TEST(ProfileKeys, OnlyButtonOnesFlagsLeaveThePlainForm) {
    for (int k = 0; k <= 11; ++k) {
        const std::string kk = std::to_string(k) + std::to_string(k);
        // Button 1's opacity and size flags are covered by the table in the first test.
        if (k == 1) {
            EXPECT_EQ(keys::positionFlag(k), "ButtonX" + kk + "#flag");
        } else {
            EXPECT_EQ(keys::positionFlag(k), "ButtonX" + kk);
            EXPECT_EQ(keys::opacityFlag(k), "t" + kk);
            EXPECT_EQ(keys::sizeFlag(k), "s" + kk);
        }
    }
}

}  // namespace
