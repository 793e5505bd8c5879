// Medal times in the course file: read when given, refused out of order, and a file without them still loads.
#include "game/course/CourseReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

// Reads the game's own first level anew on each call, so a test can alter its copy without
// touching another's. A file that can't be opened makes the parse throw, which fails the test.
nlohmann::json levelOne() {
    std::ifstream in(std::filesystem::path(SKYRAMP_TEST_DIR) / "../data/levels/01.json");
    return nlohmann::json::parse(in);
}

TEST(CourseMedals, ReadFromTheFile) {
    const game::CourseLoad load = game::parseCourse(levelOne(), "01.json");
    ASSERT_TRUE(load.course.has_value());
    EXPECT_TRUE(load.course->hasMedals);
    // Only the order is compared, so the level's times can be tuned without a change here.
    EXPECT_LT(load.course->medals.author, load.course->medals.gold);
    EXPECT_LT(load.course->medals.silver, load.course->medals.bronze);
}

TEST(CourseMedals, AFileWithoutThemStillLoads) {
    nlohmann::json j = levelOne();
    j.erase("medals");
    const game::CourseLoad load = game::parseCourse(j, "01.json");
    ASSERT_TRUE(load.course.has_value());
    EXPECT_FALSE(load.course->hasMedals);
}

TEST(CourseMedals, OutOfOrderOrIncompleteIsRefused) {
    // One fault each: gold at 38 is quicker than author at 40, bronze is missing, and a fifth
    // medal is unknown.
    const nlohmann::json bad[] = {
        {{"author", 40}, {"gold", 38}, {"silver", 45}, {"bronze", 50}},
        {{"author", 40}, {"gold", 42}, {"silver", 45}},
        {{"author", 40}, {"gold", 42}, {"silver", 45}, {"bronze", 50}, {"platinum", 39}},
    };
    for (const nlohmann::json& medals : bad) {
        nlohmann::json j = levelOne();
        j["medals"] = medals;
        const game::CourseLoad load = game::parseCourse(j, "01.json");
        EXPECT_FALSE(load.course.has_value()) << medals.dump();
        // A refusal has to come with a reason, not just an empty course.
        EXPECT_FALSE(load.errors.empty());
    }
}

}  // namespace
