/*
 * Saves, loads and lists custom courses in a real folder on disk. Each test gets an empty folder
 * from the fixture, builds a draft, and passes it through saveCustomCourse() and back through
 * CourseDraft::fromFile(), readCustomCourse() or listCustomCourses(). Failures come back as text
 * beside the result, so a bad file shows up as an entry with an error and does not stop the
 * listing.
 */
#include "game/editor/CustomCourses.h"

#include "game/editor/CourseDraft.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace game::editor {
namespace {

namespace fs = std::filesystem;

class CustomCoursesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Ids are reused, so
        // the folder is cleared first in case an earlier run ended before TearDown().
        folder_ = fs::temp_directory_path() / ("skyramp-courses-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // a test reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    fs::path folder_;
};

// Mixes what a round trip could lose: a fractional bank, a repeated coin entry with a negative
// step, a prop with extra fields, and a theme.
CourseDraft smallCourse() {
    CourseDraft d("Harbour Loop 2");
    EXPECT_TRUE(d.insertPiece(1, defaultPiece(PieceType::Curve, d.content().course)));
    EXPECT_TRUE(d.setPieceParam(1, PieceParam::Bank, 7.5f));
    EXPECT_TRUE(d.addItem({"coin", 30.0f, 1.5f, {{"count", 4}, {"every", 5}, {"offsetStep", -0.5}}}));
    EXPECT_TRUE(d.addItem({"prop", 60.0f, 25.0f, {{"model", "lighthouse"}, {"scale", 1.5}}}));
    EXPECT_TRUE(d.setTheme("sunset"));
    return d;
}

TEST_F(CustomCoursesTest, ASavedCourseLoadsBackIdentical) {
    const CourseDraft d = smallCourse();
    const fs::path file = customCourseFile(folder_, d.content().course.title);
    EXPECT_EQ(file.filename(), "harbour-loop-2.json");
    std::string error;
    ASSERT_TRUE(saveCustomCourse(d, file, error)) << error;
    // The append works on a copy of the path, so `file` keeps its name for the checks below.
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));

    std::string why;
    const auto back = CourseDraft::fromFile(file, &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->text(), d.text());
    EXPECT_EQ(back->items(), d.items()) << "the coin line is still one entry";
    const CustomCourse listed = readCustomCourse(file);
    ASSERT_TRUE(listed.ok()) << listed.error;
    EXPECT_EQ(listed.name, "Harbour Loop 2");
    EXPECT_NE(listed.digest, 0u);
    EXPECT_EQ(listed.course->items.size(), d.built()->items.size());
}

TEST_F(CustomCoursesTest, ACourseWithProblemsIsNotWritten) {
    CourseDraft d;
    // A new draft holds the start as entry 0 and the finish as entry 1.
    ASSERT_TRUE(d.removeItem(1));  // the finish
    std::string error;
    EXPECT_FALSE(saveCustomCourse(d, folder_ / "unfinished.json", error));
    EXPECT_NE(error.find("no finish"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder_ / "unfinished.json"));
}

TEST_F(CustomCoursesTest, DamagedFilesAreListedWithTheirErrors) {
    std::string error;
    ASSERT_TRUE(saveCustomCourse(smallCourse(), folder_ / "b-good.json", error)) << error;
    write("a-broken.json", "{\"custom\": true, \"pieces\": [");
    write("c-level.json", "{\"level\": 1, \"origin\": {\"position\": [0, 30, 0]}, \"pieces\": [{\"type\": \"straight\", "
                          "\"length\": 100}], \"items\": [{\"kind\": \"finish\", \"at\": 90}]}");
    // Opening a FIFO to read normally blocks until something writes to it, so the listing has to
    // recognise this entry by its type or the test would hang.
    ASSERT_EQ(::mkfifo((folder_ / "d-fifo.json").c_str(), 0600), 0);
    fs::create_directory(folder_ / "e-folder.json");
    write("notes.txt", "not a course");

    const std::vector<CustomCourse> all = listCustomCourses(folder_);
    // Six entries are in the folder and notes.txt is left out for its extension. The indices below
    // follow the file names, a to e, an order that directory iteration itself does not promise.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_NE(all[0].error.find("not valid JSON"), std::string::npos) << all[0].error;
    // No title can be read from broken JSON, so the name is the file name without its extension.
    EXPECT_EQ(all[0].name, "a-broken");
    EXPECT_TRUE(all[1].ok()) << all[1].error;
    EXPECT_NE(all[2].error.find("not a custom course"), std::string::npos) << all[2].error;
    EXPECT_NE(all[3].error.find("FIFO"), std::string::npos) << all[3].error;
    EXPECT_NE(all[4].error.find("folder"), std::string::npos) << all[4].error;
    EXPECT_TRUE(listCustomCourses(folder_ / "missing").empty());
}

}  // namespace
}  // namespace game::editor
