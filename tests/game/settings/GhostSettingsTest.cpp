// The ghost settings in the profile, and the console's `ghost` command that sets them.
#include "game/settings/GhostSettings.h"

#include "engine/store/KeyValueStore.h"
#include "game/level/GhostAutomation.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/settings/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using game::GhostSource;

// Makes its own store the current profile for as long as it lives. The member is built before the
// constructor body installs it, and the destructor body clears the pointer before the member is
// destroyed, so the current store never dangles. Declare it first in a test, so that it outlives
// whatever uses the profile.
struct MemoryProfile {
    engine::KeyValueStore store{std::filesystem::path()};
    MemoryProfile() { engine::KeyValueStore::setCurrent(&store); }
    ~MemoryProfile() { engine::KeyValueStore::setCurrent(nullptr); }
};

TEST(GhostSettings, OnAndTheBestByDefaultAndWhatIsStoredReadsBack) {
    MemoryProfile profile;
    EXPECT_TRUE(game::GhostSettings::stored().on);
    EXPECT_EQ(game::GhostSettings::stored().source, GhostSource::Best);
    game::GhostSettings{false, GhostSource::Author}.store();
    // The fallback of 1 differs from the expected 0, so a key that was never written fails here.
    EXPECT_EQ(game::ProfileStore::readInt(game::ProfileKeys::kGhost, 1), 0);
    EXPECT_EQ(game::ProfileStore::readText(game::ProfileKeys::kGhostSource), "author");
    EXPECT_FALSE(game::GhostSettings::stored().on);
    EXPECT_EQ(game::GhostSettings::stored().source, GhostSource::Author);
    // A source the game does not know reads as the best.
    game::ProfileStore::writeText(game::ProfileKeys::kGhostSource, "rival");
    EXPECT_EQ(game::GhostSettings::stored().source, GhostSource::Best);
}

TEST(GhostSettings, TheConsoleSetsThemAndRefusesOtherWords) {
    MemoryProfile profile;
    // The console's engine loads no scene, so the command can work on the stored settings alone.
    consoletest::Console console("ghost", game::registerGhostAutomation);
    auto answer = console.run("off");
    ASSERT_EQ(answer.error, "");
    EXPECT_EQ(answer.result["on"], false);
    // Off from the previous command must still hold here, since each run starts from what the
    // profile stores.
    answer = console.run("author");
    EXPECT_EQ(answer.result["source"], "author");
    EXPECT_EQ(answer.result["on"], false) << "the source leaves on/off as it was";
    EXPECT_EQ(answer.result["driving"], false) << "no scene, no ghost";
    EXPECT_EQ(console.run("sideways").error, "usage: ghost [on|off|best|author]");
    EXPECT_EQ(game::GhostSettings::stored().source, GhostSource::Author) << "a refused word changes nothing";
    // An empty line gives the command no words, and it then answers with the current settings.
    EXPECT_EQ(console.run("").result["source"], "author");
}

}  // namespace
