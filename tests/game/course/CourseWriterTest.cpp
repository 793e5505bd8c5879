/*
 * Checks that writing a course loses nothing and adds nothing needless. Courses go through the
 * reader, then courseJson(), then the reader again, and both the text and the loaded values are
 * compared. The second test looks at the JSON itself, to see that fields left at their defaults
 * are not spelled out.
 */
#include "game/course/CourseWriter.h"

#include "game/course/CourseReader.h"
#include "game/editor/CourseDraft.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace game {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(SKYRAMP_TEST_DIR) / "../data/levels";

// Every shipped level, written and read back, is the same course: the same text when written
// again, the same pieces and items.
TEST(CourseWriter, EveryShippedLevelReadsBackAsTheSameCourse) {
    // Two-digit names, 01.json to 10.json, must all exist in the levels folder; a file that fails
    // to load ends the whole test.
    for (int level = 1; level <= 10; ++level) {
        const auto file = kLevels / fmt::format("{:02}.json", level);
        const CourseLoad original = loadCourseFile(file);
        ASSERT_TRUE(original.ok()) << original.errorText();
        const nlohmann::json written = courseJson(*original.course);
        // Reads back under the same file name, because the reader refuses a level number that does
        // not match the name.
        const CourseLoad again = parseCourse(written, file);
        ASSERT_TRUE(again.ok()) << file << ": " << again.errorText();
        // Compares the second writing with the first, not with the shipped file, whose layout may
        // differ.
        EXPECT_EQ(courseText(courseJson(*again.course)), courseText(written)) << file;

        const CourseDesc& a = *original.course;
        const CourseDesc& b = *again.course;
        ASSERT_EQ(a.pieces.size(), b.pieces.size()) << file;
        for (std::size_t i = 0; i < a.pieces.size(); ++i) {
            // Compared exactly, without a tolerance. The length of a curve is derived from its
            // radius and angle, so a drift in either shows up here.
            EXPECT_EQ(a.pieces[i].length, b.pieces[i].length) << file << " piece " << i;
            EXPECT_EQ(a.pieces[i].bank, b.pieces[i].bank) << file << " piece " << i;
            EXPECT_EQ(a.pieces[i].transition, b.pieces[i].transition) << file << " piece " << i;
        }
        ASSERT_EQ(a.items.size(), b.items.size()) << file;
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].name, b.items[i].name) << file << " item " << i;
            EXPECT_EQ(a.items[i].place.at, b.items[i].place.at) << file << " item " << i;
            EXPECT_EQ(a.items[i].place.offset, b.items[i].place.offset) << file << " item " << i;
            EXPECT_EQ(a.items[i].place.height, b.items[i].place.height) << file << " item " << i;
        }
        EXPECT_EQ(a.medals.author, b.medals.author) << file;
        EXPECT_EQ(a.intro.keys.size(), b.intro.keys.size()) << file;
    }
}

TEST(CourseWriter, WritesOnlyWhatDiffersFromTheDefaults) {
    const CourseLoad load = parseCourse(nlohmann::json::parse(R"({
        "level": 2, "origin": {"position": [0, 30, 0]},
        "pieces": [{"type": "straight", "length": 100.1}, {"type": "curve", "direction": "left", "radius": 40,
                    "angle": 30, "bank": 6}],
        "items": [{"kind": "finish", "at": 90}]})"),
                                        "levels/02.json");
    ASSERT_TRUE(load.ok()) << load.errorText();
    const nlohmann::json j = courseJson(*load.course);
    // Stored as a float, 100.1 is really about 100.0999985. Widening that to a double would not
    // equal the 100.1 parsed here, so the writer has to give the short decimal back.
    EXPECT_EQ(j["pieces"][0], nlohmann::json::parse(R"({"type": "straight", "length": 100.1})"));
    // The left curve is held with a bank of -6 once loaded; the writer has to undo that sign and
    // write the lean as 6 again.
    EXPECT_EQ(j["pieces"][1],
              nlohmann::json::parse(R"({"type": "curve", "direction": "left", "radius": 40, "angle": 30, "bank": 6})"));
    EXPECT_FALSE(j.contains("road"));
    EXPECT_FALSE(j.contains("intro"));
}

}  // namespace
}  // namespace game
