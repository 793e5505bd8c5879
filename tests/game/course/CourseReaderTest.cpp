/*
 * Feeds course documents to the reader and checks either the course that comes out or the exact
 * complaint. Most tests start from minimalCourse(), change one or two fields and hand the JSON to
 * parseCourse() together with a file name, which appears in messages and is compared with the
 * level number. Others load fixture files from disk, to cover failures that happen before there is
 * any JSON to look at. A load carries a course when ok() holds and a list of errors otherwise, so
 * tests assert ok() before they read the course.
 */
#include "game/course/CourseReader.h"

#include "game/course/CoursePath.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using Json = nlohmann::json;

// The smallest course the loader accepts: a road, a start and a finish.
Json minimalCourse() {
    // Parsed anew on each call, so a test can alter its copy freely. The pieces add up to 60 +
    // 78.54 + 30 + 20 + 80, about 268.5 m, which puts the finish at 250 on the last straight. The
    // gap covers roughly 168.5 to 188.5 m. Changing a length moves these ranges, and the cases
    // below depend on them.
    return Json::parse(R"({
        "level": 3,
        "origin": {"position": [0, 40, 0], "heading": 0},
        "pieces": [
            {"type": "straight", "length": 60},
            {"type": "curve", "direction": "right", "radius": 50, "angle": 90, "bank": 8},
            {"type": "ramp", "length": 30, "rise": 3, "pitch": 10},
            {"type": "gap", "length": 20, "drop": 2},
            {"type": "straight", "length": 80}
        ],
        "items": [
            {"kind": "start", "at": 6},
            {"kind": "coin", "at": 20, "count": 4, "every": 5, "offsetStep": 1},
            {"kind": "finish", "at": 250}
        ]
    })");
}

TEST(CourseReader, AMinimalCourseLoadsWithRepeatsExpanded) {
    const CourseLoad load = parseCourse(minimalCourse(), "levels/03.json");
    ASSERT_TRUE(load.ok()) << load.errorText();
    const CourseDesc& c = *load.course;
    EXPECT_EQ(c.level, 3);
    ASSERT_EQ(c.pieces.size(), 5u);
    EXPECT_EQ(c.pieces[1].turn, -90.0f) << "right turns are negative";
    EXPECT_EQ(c.pieces[1].bank, 8.0f) << "a right turn leans into the turn: right edge down";
    EXPECT_NEAR(c.pieces[1].length, 50.0f * 3.14159265f / 2.0f, 1e-3f);
    EXPECT_EQ(c.pieces[3].rise, -2.0f) << "a gap's drop is a fall";
    // The coin entry expands to four items, which with the start and the finish makes six. Item 4
    // is the last coin: 20 + 3 * 5 = 35 m along and 3 * 1 = 3 m to the side.
    ASSERT_EQ(c.items.size(), 6u);
    EXPECT_EQ(c.items[1].place.at, 20.0f);
    EXPECT_EQ(c.items[4].place.at, 35.0f);
    EXPECT_EQ(c.items[4].place.offset, 3.0f);
    EXPECT_EQ(c.items[4].index, 1) << "copies keep the index of their entry";
}

// A file gives the bank as a lean into the turn, whichever way it goes, while the loaded piece
// uses a sign where plus lowers the right edge. The same 8 in the file therefore loads as 8 for a
// right turn and -8 for a left one.
TEST(CourseReader, ALeftTurnsBankIsNegated) {
    Json doc = minimalCourse();
    doc["pieces"][1]["direction"] = "left";
    const CourseLoad load = parseCourse(doc, "levels/03.json");
    ASSERT_TRUE(load.ok()) << load.errorText();
    EXPECT_EQ(load.course->pieces[1].turn, 90.0f);
    EXPECT_EQ(load.course->pieces[1].bank, -8.0f);
}

// Each case breaks the minimal course in one way; the message must name the place and field.
TEST(CourseReader, BadCoursesAreRefusedWithThePlaceAndTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;
    };
    // Indices in the messages are positions in the document, not along the road: an entry pushed
    // at 100 m is item 3 although it lies before the finish, item 2. The start moved to 180 m
    // lands in the gap, which runs from about 168.5 to 188.5 m.
    const Case cases[] = {
        {"missing radius", [](Json& d) { d["pieces"][1].erase("radius"); },
         "levels/03.json: piece 1 (curve): field \"radius\": is required"},
        {"misspelt field", [](Json& d) { d["pieces"][0]["lenght"] = 5; },
         "piece 0 (straight): field \"lenght\": unknown field"},
        {"unknown piece type", [](Json& d) { d["pieces"][4]["type"] = "loop"; }, "piece 4 (loop): field \"type\": must be one of"},
        {"radius tighter than the road", [](Json& d) { d["pieces"][1]["radius"] = 9; },
         "piece 1 (curve): field \"radius\": must be at least half the width plus 4 m"},
        {"text where a number goes", [](Json& d) { d["pieces"][0]["length"] = "long"; },
         "piece 0 (straight): field \"length\": must be a number, is a text"},
        {"ramp too steep", [](Json& d) { d["pieces"][2]["rise"] = 25; }, "piece 2 (ramp): field \"rise\": is too steep"},
        {"gap at the end", [](Json& d) { d["pieces"].push_back({{"type", "gap"}, {"length", 10}}); },
         "piece 5 (gap): a jump gap needs road before and after it"},
        {"unknown item kind", [](Json& d) { d["items"][1]["kind"] = "coins"; }, "item 1 (coins): field \"kind\": must be one of"},
        {"item past the end", [](Json& d) { d["items"][2]["at"] = 900; },
         "item 2 (finish): field \"at\": must lie on the path"},
        {"coin off the road", [](Json& d) { d["items"][1]["offset"] = 8; },
         "item 1 (coin): field \"offset\": puts it off the road"},
        {"start over the gap", [](Json& d) { d["items"][0]["at"] = 180; },
         "item 0 (start): field \"at\": lies over a jump gap"},
        {"no finish", [](Json& d) { d["items"].erase(2); }, "items: the course has no finish"},
        {"place given twice", [](Json& d) { d["items"][1]["position"] = {1, 2, 3}; },
         "item 1 (coin): field \"at\": cannot be given with \"position\""},
        {"lock never freed", [](Json& d) { d["items"].push_back({{"kind", "freez"}, {"at", 100}}); },
         "item 3 (freez): needs an \"unfreez\" item further along the path"},
        {"fail zone without a size", [](Json& d) { d["items"].push_back({{"kind", "fail"}, {"at", 100}}); },
         "item 3 (fail): field \"size\": is required"},
        {"view numbers out of order",
         [](Json& d) {
             // A view numbered 5 should be followed by 6, so the 7 is reported, and at the later
             // of the two entries.
             d["items"].push_back({{"kind", "camView"}, {"at", 100}, {"view", 5}});
             d["items"].push_back({{"kind", "camView"}, {"at", 120}, {"view", 7}});
         },
         "item 4 (camView): field \"view\": is 7, but the camera views before it make it 6"},
        {"file named for another level", [](Json& d) { d["level"] = 4; },
         "field \"level\": is 4, but the file is named for level 3"},
        {"road crossing itself",
         [](Json& d) {
             // The JSON library turns a braced list into an object when each element is a pair
             // starting with a string, so the inner braces make objects, while Json::array keeps
             // the outer list an array. The circle ends after 30 + 188.5 = 218.5 m, so the finish
             // at 250 still lies on the road that follows.
             d["pieces"] = Json::array({{{"type", "straight"}, {"length", 30}},
                                        {{"type", "curve"}, {"direction", "left"}, {"radius", 30}, {"angle", 360}},
                                        {{"type", "straight"}, {"length", 300}}});
         },
         "runs into piece 0"},
        {"intro keys out of order",
         [](Json& d) {
             // The first key is at 3 s and the second at 2 s. The second is the one reported, as
             // times must rise from key to key.
             d["intro"] = {{"keys", Json::array({{{"time", 3}, {"at", 0}}, {{"time", 2}, {"at", 50}}})}};
         },
         "intro key 1: field \"time\": must come after the previous key's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = minimalCourse();
        c.breakIt(doc);
        const CourseLoad load = parseCourse(doc, "levels/03.json");
        EXPECT_FALSE(load.ok());
        // Searches for the expected words within the whole error text, so a case still passes if
        // its change brings further errors along. The full text is printed on failure to show what
        // was reported instead.
        EXPECT_NE(load.errorText().find(c.expected), std::string::npos) << load.errorText();
    }
}

TEST(CourseReader, EveryProblemOfAFileIsReportedAtOnce) {
    Json doc = minimalCourse();
    doc["pieces"][0]["length"] = -5;
    doc["items"][1]["heigth"] = 2;
    const CourseLoad load = parseCourse(doc, "levels/03.json");
    ASSERT_FALSE(load.ok());
    // Exactly two errors also means that neither mistake sets off others: the bad length of piece
    // 0 must not add complaints about items whose place depends on it. Problems with pieces come
    // before those with items.
    ASSERT_EQ(load.errors.size(), 2u) << load.errorText();
    EXPECT_NE(load.errors[0].find("piece 0 (straight): field \"length\""), std::string::npos);
    EXPECT_NE(load.errors[1].find("item 1 (coin): field \"heigth\": unknown field"), std::string::npos);
}

TEST(CourseReader, UnreadableAndMalformedFilesAreRefusedByName) {
    // SKYRAMP_TEST_DIR has to be defined by the build as a string literal. Only the end of the
    // path is compared below, so the tests do not depend on where the sources lie.
    const std::filesystem::path fixtures = std::filesystem::path(SKYRAMP_TEST_DIR) / "game/course/fixtures";
    const CourseLoad broken = loadCourseFile(fixtures / "broken.json");
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.errorText().find("fixtures/broken.json: not valid JSON"), std::string::npos) << broken.errorText();

    const CourseLoad missing = loadCourseFile(fixtures / "absent.json");
    EXPECT_NE(missing.errorText().find("fixtures/absent.json: cannot be read"), std::string::npos);

    const CourseLoad small = loadCourseFile(fixtures / "small.json");
    EXPECT_TRUE(small.ok()) << small.errorText();
}

TEST(CourseReader, ACustomCourseHasNoLevelAndOnlyItIsMarkedReady) {
    struct Case {
        const char* change;
        const char* error;  // "" when it loads
    };
    const Case cases[] = {
        {R"({"custom": true})", ""},
        {R"({"custom": true, "ready": "00112233aabbccdd"})", ""},
        {R"({"custom": true, "level": 3})", "a custom course (\"custom\": true) has no level number"},
        {R"({"ready": "00112233aabbccdd"})", "only a custom course is marked ready"},
    };
    for (const Case& c : cases) {
        Json doc = minimalCourse();
        doc.erase("level");
        // A change that does not make the course custom gets its level back, so that the ready
        // mark is what is wrong with it and not a lacking level. The case with both "custom" and
        // "level" brings its own number.
        if (!Json::parse(c.change).contains("custom")) {
            doc["level"] = 3;
        }
        // Merges at the top level: keys in the change replace or join those of the document, and
        // the pieces and items stay as they were.
        doc.update(Json::parse(c.change));
        const CourseLoad load = parseCourse(doc, "courses/03.json");
        if (*c.error == '\0') {
            ASSERT_TRUE(load.ok()) << c.change << ": " << load.errorText();
            EXPECT_TRUE(load.course->custom);
            // The file name holds the number 03, yet a custom course keeps level 0: it takes no
            // level from its name.
            EXPECT_EQ(load.course->level, 0);
        } else {
            EXPECT_NE(load.errorText().find(c.error), std::string::npos) << c.change << ": " << load.errorText();
        }
    }
}

}  // namespace
}  // namespace game
