// Level records in the profile: the best run stays, and a changed course starts a record of its own.
#include "engine/core/Fnv1a.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/trial/CourseDigest.h"
#include "game/trial/RecordBook.h"

#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using game::trial::FinishedRun;
using game::trial::Medal;
using game::trial::RecordBook;

// GoogleTest builds a new fixture for each test, so records noted in one don't show in the next.
// TearDown clears the current pointer while the store member still exists.
class RecordBookTest : public ::testing::Test {
protected:
    void SetUp() override { engine::KeyValueStore::setCurrent(&store); }
    void TearDown() override { engine::KeyValueStore::setCurrent(nullptr); }
    engine::KeyValueStore store{std::filesystem::path()};
};

TEST_F(RecordBookTest, ABetterRunReplacesTheRecordAndAWorseDoesNot) {
    // An arbitrary number: it only has to be the same in every call, since a record belongs to a
    // level and a digest together.
    constexpr std::uint64_t kDigest = 77;
    EXPECT_FALSE(RecordBook::read(1, kDigest).best.has_value());
    RecordBook::noteAttempt(1, kDigest);
    EXPECT_TRUE(RecordBook::noteFinished(1, kDigest, {30.0, {10.0, 30.0}, 2, Medal::Silver}));
    RecordBook::noteAttempt(1, kDigest);
    EXPECT_TRUE(RecordBook::noteFinished(1, kDigest, {28.5, {9.0, 28.5}, 6, Medal::Gold}));
    RecordBook::noteAttempt(1, kDigest);
    EXPECT_FALSE(RecordBook::noteFinished(1, kDigest, {31.0, {11.0, 31.0}, 1, Medal::Bronze}));
    RecordBook::noteAttempt(1, kDigest);
    // Equal at the hundredth is no new record: the earlier run keeps it.
    EXPECT_FALSE(RecordBook::noteFinished(1, kDigest, {28.502, {8.0, 28.502}, 3, Medal::Gold}));
    // An abandoned run counts as an attempt and adds its 4 s of driving, but not as a finish.
    RecordBook::noteAttempt(1, kDigest);
    RecordBook::noteUnfinished(1, kDigest, 4.0);
    // Resumed at a checkpoint: only the 12 s driven since count again.
    EXPECT_FALSE(RecordBook::noteFinished(1, kDigest, {35.0, {20.0, 35.0}, 1, Medal::None}, 12.0));

    const game::trial::RunRecord r = RecordBook::read(1, kDigest);
    EXPECT_DOUBLE_EQ(*r.best, 28.5);
    EXPECT_EQ(r.splits, (std::vector<double>{9.0, 28.5}));
    EXPECT_EQ(r.car, 6);
    EXPECT_EQ(r.medal, Medal::Gold);  // the best medal held, not the last one driven
    // Five calls of noteAttempt. The resumed finish came without one, because it carries on an
    // attempt already counted.
    EXPECT_EQ(r.attempts, 5);
    // The runs of 30, 28.5, 31, 28.502 and 35 s; the unfinished one is left out.
    EXPECT_EQ(r.finished, 5);
    // The resumed run adds 12 s and not its full 35, which makes 134.002 s in all.
    EXPECT_NEAR(r.drivingSeconds, 30.0 + 28.5 + 31.0 + 28.502 + 4.0 + 12.0, 1.0e-9);
}

TEST_F(RecordBookTest, AChangedCourseStartsFreshAndKeepsTheOldRecord) {
    const auto file = std::filesystem::temp_directory_path() / "skyramp_record_digest.json";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // digest reads it.
    std::ofstream(file) << R"({"level": 1, "title": "first"})";
    const std::uint64_t first = game::trial::courseDigest(file);
    RecordBook::noteAttempt(1, first);
    RecordBook::noteFinished(1, first, {40.0, {40.0}, 1, Medal::None});

    std::ofstream(file) << R"({"level": 1, "title": "second"})";
    // Path and level stay the same and only the title differs, so the digest has to come from the
    // contents.
    const std::uint64_t second = game::trial::courseDigest(file);
    std::filesystem::remove(file);
    ASSERT_NE(first, second);
    const game::trial::RunRecord fresh = RecordBook::read(1, second);
    EXPECT_FALSE(fresh.best.has_value());
    EXPECT_EQ(fresh.attempts, 0);
    RecordBook::noteFinished(1, second, {50.0, {50.0}, 1, Medal::None});

    // 50 s is slower than 40 s, yet both stand as best, because the two digests give two keys.
    EXPECT_DOUBLE_EQ(*RecordBook::read(1, first).best, 40.0);
    EXPECT_DOUBLE_EQ(*RecordBook::read(1, second).best, 50.0);
    EXPECT_TRUE(game::ProfileStore::contains(game::ProfileKeys::record(1, first)));
    // The level is written plainly and the digest as 16 hex digits, padded with zeros.
    EXPECT_EQ(game::ProfileKeys::record(3, 0xabcULL), "record3_0000000000000abc");
}

TEST_F(RecordBookTest, DigestIsFnv1a64) {
    // The published FNV-1a 64 values of "" and "a".
    EXPECT_EQ(engine::fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(engine::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    // A file that can't be read gives 0 and no exception, so callers can test for it.
    EXPECT_EQ(game::trial::courseDigest("/nonexistent/course.json"), 0u);
}

TEST_F(RecordBookTest, AMalformedStoredRecordReadsFresh) {
    game::ProfileStore::writeText(game::ProfileKeys::record(2, 5), "{not json");
    EXPECT_FALSE(RecordBook::read(2, 5).best.has_value());
    // Here the JSON is sound and one field has the wrong type. Only that field is dropped; the
    // attempts beside it are kept.
    game::ProfileStore::writeText(game::ProfileKeys::record(2, 6), R"({"best": "fast", "attempts": 3})");
    const game::trial::RunRecord r = RecordBook::read(2, 6);
    EXPECT_FALSE(r.best.has_value());
    EXPECT_EQ(r.attempts, 3);
}

}  // namespace
