// What the complete panel and the level map say about a run and a level's record.
#include "engine/ui/Image.h"
#include "game/scenes/Courses.h"
#include "game/trial/CourseDigest.h"
#include "game/trial/LevelRecordTile.h"
#include "game/trial/MedalLook.h"
#include "game/trial/RecordBook.h"
#include "game/trial/ResultsPanel.h"
#include "game/trial/TrialTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::trial::Medal;
using game::trial::RecordBook;

// Points at objects that the scene owns, so a Panel can be copied freely but must not be used
// after its scene is gone.
struct Panel {
    engine::Object* root = nullptr;
    game::trial::ResultsPanel* results = nullptr;
    engine::Text* line(engine::Scene& s, const char* name) {
        return &s.createObject(name, root).add<engine::Text>();
    }
};

// Wires by hand each field the tests need and leaves the root hidden. The tests show it only after
// the finish, and that activation is what fills in the texts.
Panel buildPanel(engine::Scene& s) {
    Panel p;
    p.root = &s.createObject("Complete");
    p.results = &p.root->add<game::trial::ResultsPanel>();
    p.results->runTime = p.line(s, "RunTime");
    p.results->best = p.line(s, "Best");
    p.results->newRecord = &s.createObject("NewRecord", p.root);
    p.results->medal = &s.createObject("Medal", p.root);
    p.results->medal->add<engine::Image>();
    p.results->medalText = p.line(s, "MedalName");
    p.results->coins = p.line(s, "Coins");
    p.results->checkpoints = p.line(s, "Checkpoints");
    p.results->nextMedal = p.line(s, "NextMedal");
    p.results->raceGhost = &s.createObject("RaceGhost", p.root);
    p.root->setActive(false);
    return p;
}

TEST(Results, ANewRecordWithItsMedalAndTheNextToBeat) {
    trialtest::DriveWorld w({12.5f, {5.0f}, 10.0f});
    // The best before: 1.00 s; this run: 0.80 s, a gold of these times.
    RecordBook::noteFinished(1, 0x1234, {1.0, {0.5, 1.0}, 1, Medal::Bronze});
    // At 12.5 m/s the 10 m take 0.80 s: over the author's 0.70 but within gold's 0.85. So the
    // medal is gold and the next one to beat is the author's.
    w.run->medals = game::MedalTimes{0.7f, 0.85f, 0.95f, 1.2f};
    const Panel p = buildPanel(w.world.scene());
    w.world.run(1.0);
    ASSERT_TRUE(w.run->finished());
    p.root->setActive(true);
    EXPECT_EQ(p.results->runTime->text, "00:00.80");
    // The line keeps the old best even though this run beat it, and the difference is 0.80 - 1.00
    // = -0.20.
    EXPECT_EQ(p.results->best->text, "BEST 00:01.00  -0.20");
    EXPECT_TRUE(p.results->newRecord->activeSelf());
    EXPECT_TRUE(p.results->raceGhost->activeSelf()) << "a new record offers to race its ghost";
    EXPECT_EQ(p.results->medalText->text, "GOLD");
    EXPECT_EQ(p.results->medal->get<engine::Image>()->color, game::trial::medalColor(Medal::Gold));
    EXPECT_EQ(p.results->checkpoints->text, "CHECKPOINTS 1 / 1");
    // The test scene has no coins, so both numbers are zero.
    EXPECT_EQ(p.results->coins->text, "COINS 0 / 0");
    EXPECT_EQ(p.results->nextMedal->text, "AUTHOR: BEAT 00:00.70");
    // The medal lands: from nothing, past its size, to its size.
    EXPECT_FLOAT_EQ(p.results->medal->transform().localScale().x, 0.0f);
    // Time has to pass for the medal to grow. Partway through it must be clearly visible, and by
    // 0.8 s in all it must rest at exactly its full size.
    w.world.run(0.3);
    EXPECT_GT(p.results->medal->transform().localScale().x, 0.3f);
    w.world.run(0.5);
    EXPECT_FLOAT_EQ(p.results->medal->transform().localScale().x, 1.0f);
}

TEST(Results, ASlowerRunIsNoRecord) {
    // 10 m at 8 m/s take 1.25 s, a quarter second behind the stored 1.00. The run of 1.5 s below
    // leaves room for the finish.
    trialtest::DriveWorld w({8.0f, {}, 10.0f});
    RecordBook::noteFinished(1, 0x1234, {1.0, {1.0}, 1, Medal::None});
    const Panel p = buildPanel(w.world.scene());
    w.world.run(1.5);
    ASSERT_TRUE(w.run->finished());
    p.root->setActive(true);
    EXPECT_EQ(p.results->best->text, "BEST 00:01.00  +0.25");
    EXPECT_FALSE(p.results->newRecord->activeSelf());
    EXPECT_FALSE(p.results->raceGhost->activeSelf());
    // This run was given no medal times, so the medal is hidden and the line for the next one
    // stays empty.
    EXPECT_FALSE(p.results->medal->activeSelf()) << "a course without medal times shows none";
    EXPECT_EQ(p.results->nextMedal->text, "");
}

TEST(LevelMap, TileAndTallyReadTheCurrentCoursesRecords) {
    leveltest::World world([](engine::Scene&) {});
    // The map reads the digests the courses were registered with at start-up.
    game::registerCourses(world.engine);
    // Taken from the course file itself, because the tile finds a record only under the digest of
    // the current course. Zero would mean that the file could not be read.
    const std::uint64_t digest = game::trial::courseDigest(game::courseFile(2));
    ASSERT_NE(digest, 0u);
    RecordBook::noteFinished(2, digest, {61.234, {30.0, 61.234}, 6, Medal::Gold});
    RecordBook::noteFinished(3, digest + 1, {50.0, {50.0}, 6, Medal::Author});  // another course's record
    engine::Scene& s = world.scene();
    engine::Object& tile = s.createObject("Tile");
    // Hidden while its parts are added and wired. The texts are filled when it is shown, so the
    // level and the pointers must be set by then.
    tile.setActive(false);
    auto& record = tile.add<game::trial::LevelRecordTile>();
    record.level = 2;
    record.best = &s.createObject("Best", &tile).add<engine::Text>();
    record.medal = &s.createObject("Medal", &tile).add<engine::Image>();
    auto& tally = tile.add<game::trial::MedalTally>();
    tally.text = &s.createObject("Count", &tile).add<engine::Text>();
    tile.setActive(true);
    EXPECT_EQ(record.best->text, "01:01.23");
    EXPECT_EQ(record.medal->color, game::trial::medalColor(Medal::Gold));
    // The gold alone gives 3, one for each step from bronze up. The author medal on level 3 adds
    // nothing, since it is stored under a digest that is not that course's.
    EXPECT_EQ(tally.text->text, "MEDALS 3 / 40");
}

}  // namespace
