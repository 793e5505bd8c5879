// The level map's tiles: a shut level shakes and says no; a finished level is marked.
#include "MenuTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "game/menu/TileShake.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/Courses.h"
#include "game/trial/CourseDigest.h"
#include "game/trial/RecordBook.h"

#include <gtest/gtest.h>

#include <cmath>

using game::ProfileStore;
using menutest::MenuWorld;

namespace {

std::string levelButton(int level) { return "MainMenu/LevelMap/Level" + std::to_string(level); }

}  // namespace

// With "levels" at 2, level 3 is the first shut one. The touch lands on its Lock child, but the
// shake is read from the tile itself, so touching the lock has to set the whole tile moving.
TEST(LevelMapTile, AShutLevelShakesAndPlaysTheRefusalThenComesToRest) {
    MenuWorld w;
    ProfileStore::writeInt("levels", 2);
    w.enterMenu();
    w.menu().MenuSelection("Levels");
    w.host.runFrames(1);
    engine::Object& tile = w.at(levelButton(3));
    // Taken before the touch, so that both the swing and the return are measured from the tile's
    // own resting place.
    const float rest = tile.transform().localPosition().x;
    w.clickSource().stop();
    EXPECT_EQ(w.click(levelButton(3)), levelButton(3) + "/Lock");
    EXPECT_TRUE(w.clickSource().isPlaying()) << "the refusal sounds";
    EXPECT_TRUE(tile.get<game::TileShake>()->shaking());
    float widest = 0.0f;
    // The peak over ten frames, a sixth of a second, is kept because a single frame may catch the
    // tile just passing through its rest position.
    for (int i = 0; i < 10; ++i) {
        w.host.runFrames(1);
        widest = std::max(widest, std::abs(tile.transform().localPosition().x - rest));
    }
    EXPECT_GT(widest, 3.0f) << "the tile moved side to side";
    w.seconds(0.5);
    EXPECT_FALSE(tile.get<game::TileShake>()->shaking());
    EXPECT_FLOAT_EQ(tile.transform().localPosition().x, rest);
    // An open level neither shakes nor refuses.
    EXPECT_EQ(w.at(levelButton(2)).get<game::TileShake>()->shaking(), false);
}

TEST(LevelMapTile, OnlyAFinishedLevelIsMarked) {
    MenuWorld w;
    ProfileStore::writeInt("levels", 3);
    // The finish is noted under the digest of the current course file, and before enterMenu(), so
    // the profile already holds it when the map is shown.
    const std::uint64_t digest = game::trial::courseDigest(game::courseFile(1));
    ASSERT_NE(digest, 0u);
    game::trial::RecordBook::noteFinished(1, digest, {61.0, {30.0, 61.0}, 6, game::trial::Medal::Bronze});
    w.enterMenu();
    w.menu().MenuSelection("Levels");
    w.host.runFrames(1);
    EXPECT_TRUE(w.shown(levelButton(1) + "/Record/Finished"));
    // Levels 2 and 3 are open here, so being open does not earn the mark.
    EXPECT_FALSE(w.shown(levelButton(2) + "/Record/Finished"));
    EXPECT_FALSE(w.shown(levelButton(3) + "/Record/Finished"));
}
