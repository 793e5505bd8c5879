// Tests of game::ProfileStore: the profile's operations and edge cases over the engine-wide store.
#include "game/profile/ProfileStore.h"

#include "engine/store/FaultVfs.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreTestSupport.h"
#include "game/profile/ProfileKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::KeyValueStore;
using game::ProfileStore;
namespace keys = game::ProfileKeys;
using storetest::TempDir;

// Each test gets its own profile file, installed as the engine-wide store like the host does.
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { install(); }
    void TearDown() override {
        // Uninstalled first, so that the engine-wide pointer does not refer to a destroyed store.
        KeyValueStore::setCurrent(nullptr);
        store.reset();
    }
    // Closes and reopens the profile: the next run of the game.
    void restart() {
        KeyValueStore::setCurrent(nullptr);
        // The old store has to go before install() runs: the assignment there would otherwise
        // construct the new store on the same file while the old one still had it open.
        store.reset();
        install();
    }
    void install() {
        // The path stays the same for the whole test, which is how a restart finds what was
        // written before it.
        store = std::make_unique<KeyValueStore>(dir / "profile.db");
        KeyValueStore::setCurrent(store.get());
    }

    // Declared before the store, so it is destroyed after it.
    TempDir dir;
    // Owns the store; setCurrent() is handed only a raw pointer to it.
    std::unique_ptr<KeyValueStore> store;
};

// Nothing is written here, so each value is the fallback for a missing key: 0 for both number
// types. contains() tells a missing key from one that holds its default.
TEST_F(ProfileStoreTest, AFreshStoreReadsEveryDefault) {
    EXPECT_EQ(ProfileStore::readInt("coins"), 0);
    EXPECT_EQ(ProfileStore::readInt("control"), 0);  // steering wheel
    EXPECT_EQ(ProfileStore::readInt("levels"), 0);   // only level 1 open
    EXPECT_EQ(ProfileStore::readInt("car5"), 0);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX00"), 0.0f);
    EXPECT_FALSE(ProfileStore::contains("SavedDate"));
    EXPECT_EQ(ProfileStore::readInt(keys::upgradeLevel(keys::Upgrade::Speed, 9)), 0);
    EXPECT_EQ(ProfileStore::readInt(keys::upgradePrice(keys::Upgrade::Engine, 0)), 0);
    EXPECT_EQ(ProfileStore::readInt("rim"), 0);
    EXPECT_EQ(ProfileStore::readFloat(keys::positionFlag(1)), 0.0f);
}

// Follows the notice through a failed save and a later good one: empty, then the message with the
// database's own reason, then empty again.
TEST_F(ProfileStoreTest, TheHomePanelIsToldWhileProgressIsNotSaved) {
    EXPECT_EQ(ProfileStore::saveNotice(), "");
    storetest::FaultScope faults;
    // Assigning the new store destroys the installed one, so it is uninstalled beforehand.
    KeyValueStore::setCurrent(nullptr);
    store = std::make_unique<KeyValueStore>(dir / "profile.db", storetest::faultySettings());
    KeyValueStore::setCurrent(store.get());
    // Set only after the store is open, so the failure applies to writing the coins and not to
    // opening the file.
    faults->write = SQLITE_FULL;
    ProfileStore::writeInt("coins", 40);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(ProfileStore::saveNotice(),
              "Profile could not be saved: database or disk is full. Progress is kept in memory and saved when possible.");
    faults->clear();
    // The coins are not written a second time: the same store only has to flush again once writing
    // works, and the notice goes with that success.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(ProfileStore::saveNotice(), "");
}

// The caller's default counts only while the key is missing; once 0.3 is stored, the 0.8 passed
// along is ignored.
TEST_F(ProfileStoreTest, LayoutReadsMayPassTheirOwnDefault) {
    EXPECT_EQ(ProfileStore::readFloat(keys::buttonOpacity(3), 0.8f), 0.8f);
    EXPECT_EQ(ProfileStore::readFloat(keys::buttonSize(3), 0.4166667f), 0.4166667f);
    ProfileStore::writeFloat(keys::buttonOpacity(3), 0.3f);
    EXPECT_EQ(ProfileStore::readFloat(keys::buttonOpacity(3), 0.8f), 0.3f);
}

// Each read follows its write with no flush or restart between them. Spending coins relies on
// this: reading 2000, taking off 150 and writing back must give 1850 at once.
TEST_F(ProfileStoreTest, AWriteIsSeenAtOnceWithoutASaveStep) {
    ProfileStore::writeInt("coins", 2000);
    EXPECT_EQ(ProfileStore::readInt("coins"), 2000);
    ProfileStore::writeInt("coins", ProfileStore::readInt("coins") - 150);
    EXPECT_EQ(ProfileStore::readInt("coins"), 1850);
    ProfileStore::writeFloat("Music", 0.4f);
    EXPECT_EQ(ProfileStore::readFloat("Music"), 0.4f);
    ProfileStore::writeText("SavedDate", "2024-05-06 07:08:09");
    EXPECT_TRUE(ProfileStore::contains("SavedDate"));
    EXPECT_EQ(ProfileStore::readText("SavedDate"), "2024-05-06 07:08:09");
}

// No flush is called before the restart, so the values have to be in the file by the time the old
// store is gone. The float is compared exactly, so 0.21f must come back without rounding.
TEST_F(ProfileStoreTest, TheProfileOutlivesTheProcess) {
    ProfileStore::writeInt("coins", 4150);
    ProfileStore::writeInt(keys::car(3), 1);
    ProfileStore::writeFloat("f_suspention", 0.21f);
    ProfileStore::writeText("SavedDate", "later");
    restart();
    EXPECT_EQ(ProfileStore::readInt("coins"), 4150);
    EXPECT_EQ(ProfileStore::readInt("car3"), 1);
    EXPECT_EQ(ProfileStore::readFloat("f_suspention"), 0.21f);
    EXPECT_EQ(ProfileStore::readText("SavedDate"), "later");
}

// Opening a profile does not clear StartGame; code that needs it at 0 has to write that itself.
TEST_F(ProfileStoreTest, AStartGameLeftAtOneByAnEarlierProcessIsStillOne) {
    ProfileStore::writeInt("StartGame", 1);
    restart();
    EXPECT_EQ(ProfileStore::readInt("StartGame"), 1);
}

// A value is not converted between types: the stored int 2 reads as 0.0 or as the caller's 5.0,
// not as 2.0, and the stored float 1.0 reads as int 0. Changing the type used for a key therefore
// loses the values already saved under it.
TEST_F(ProfileStoreTest, ATypeMismatchReadsTheDefault) {
    ProfileStore::writeInt("Choice", 2);
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 0.0f);
    EXPECT_EQ(ProfileStore::readFloat("Choice", 5.0f), 5.0f);
    EXPECT_EQ(ProfileStore::readText("Choice"), "");
    ProfileStore::writeFloat("Rewards", 1.0f);
    EXPECT_EQ(ProfileStore::readInt("Rewards"), 0);
}

TEST_F(ProfileStoreTest, ButtonOneAndButtonElevenKeepTheirOwnValues) {
    // The layout key clash: store button 1's position (with its flag) and button 11's x, in both orders.
    for (int order = 0; order < 2; ++order) {
        // 900 in the first pass and 901 in the second, so a value left from the first pass cannot
        // satisfy the second.
        const float x11 = 900.0f + static_cast<float>(order);
        // With one shared key, the first order would leave 900 in button 1's flag, and the second
        // would leave 1 in button 11's x. Each order shows a different half of the clash.
        if (order == 0) {
            ProfileStore::writeFloat(keys::buttonX(1), 120.0f);
            ProfileStore::writeFloat(keys::positionFlag(1), 1.0f);
            ProfileStore::writeFloat(keys::buttonX(11), x11);
        } else {
            ProfileStore::writeFloat(keys::buttonX(11), x11);
            ProfileStore::writeFloat(keys::positionFlag(1), 1.0f);
        }
        // Opacity writes the flag before the value and size the value before the flag, so these
        // two pairs cover both orders within one pass.
        ProfileStore::writeFloat(keys::opacityFlag(1), 1.0f);
        ProfileStore::writeFloat(keys::buttonOpacity(11), 0.25f);
        ProfileStore::writeFloat(keys::buttonSize(11), 0.6f);
        ProfileStore::writeFloat(keys::sizeFlag(1), 1.0f);

        EXPECT_EQ(ProfileStore::readFloat("ButtonX11"), x11);  // button 11's value under its plain key
        EXPECT_EQ(ProfileStore::readFloat("t11"), 0.25f);
        EXPECT_EQ(ProfileStore::readFloat("s11"), 0.6f);
        EXPECT_EQ(ProfileStore::readFloat(keys::positionFlag(1)), 1.0f);
        EXPECT_EQ(ProfileStore::readFloat(keys::opacityFlag(1)), 1.0f);
        EXPECT_EQ(ProfileStore::readFloat(keys::sizeFlag(1)), 1.0f);
        // Written only in the first pass, so in the second this also shows that the later writes
        // left it alone.
        EXPECT_EQ(ProfileStore::readFloat(keys::buttonX(1)), 120.0f);
        // Button 11's own flags are unaffected by button 1.
        EXPECT_EQ(ProfileStore::readFloat(keys::positionFlag(11)), 0.0f);
    }
    // The keys must stay apart in the file as well as in memory; 901 is the x of the last pass.
    restart();
    EXPECT_EQ(ProfileStore::readFloat("ButtonX11"), 901.0f);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX11#flag"), 1.0f);
}

// A plain TEST without the fixture, so no profile file is involved. After setCurrent(nullptr),
// current() still returns a usable store, and ProfileStore reads and writes that same one.
TEST(ProfileStoreWithoutProfile, WorksInMemoryWhenNoStoreIsInstalled) {
    KeyValueStore::setCurrent(nullptr);
    ProfileStore::writeInt("EngineSound", 1);
    EXPECT_EQ(ProfileStore::readInt("EngineSound"), 1);
    // The vehicle package reads the same engine-wide store without game headers.
    EXPECT_EQ(KeyValueStore::current().readInt("EngineSound"), 1);
    ProfileStore::writeInt("EngineSound", 0);
    EXPECT_EQ(KeyValueStore::current().readInt("EngineSound"), 0);
}

// Here a file-backed store is installed: the value written through ProfileStore is read back
// through current() and through the fixture's own pointer, so no separate copy is kept for the
// game.
TEST_F(ProfileStoreTest, TheVehiclePackageSeesTheGamesEngineSound) {
    ProfileStore::writeInt(keys::kEngineSound, 1);
    EXPECT_EQ(KeyValueStore::current().readInt("EngineSound"), 1);
    EXPECT_EQ(store->readInt("EngineSound"), 1);
}

}  // namespace
