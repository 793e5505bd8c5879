// The level map's Custom panel: the folder's courses read when it opens, a bad file listed with its
// error and no PLAY, and PLAY and EDIT starting the course or the editor on it.
#include "MenuTestSupport.h"

#include "game/editor/EditorSession.h"
#include "game/level/CustomCourseSlot.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using menutest::MenuWorld;

// Points the data directory at a temporary folder holding one good and one bad course, then opens
// the Custom panel. The process id in the path keeps test processes running at the same time
// apart.
struct CustomTab : MenuWorld {
    fs::path home = fs::temp_directory_path() / ("skyramp-customtab-" + std::to_string(::getpid()));
    // Built from home, so it must stay declared after it: members are initialized in declaration
    // order.
    fs::path folder = home / "skyramp" / "courses";
    // Copied into a string because the later setenv can invalidate getenv's pointer. Empty means
    // there is nothing to put back.
    std::string oldHome = getenv("XDG_DATA_HOME") != nullptr ? getenv("XDG_DATA_HOME") : "";

    CustomTab() {
        fs::remove_all(home);
        fs::create_directories(folder);
        // Must come before the panel opens, since that is when the folder is read. The 1 replaces
        // a value already set.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        fs::copy_file(fs::path(SKYRAMP_TEST_DIR) / "app/fixtures/custom-short.json", folder / "short-hop.json");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the menu reads it. It has no "origin" field, which is the error the list test expects.
        std::ofstream(folder / "broken.json") << R"({"custom": true, "title": "Broken", "pieces": []})";
        enterMenu();
        at("MainMenu/LevelMap").setActive(true);
        host.runFrames(1);
        click("MainMenu/LevelMap/CustomCourses");
        host.runFrames(1);  // the rows made as the panel showed
    }
    ~CustomTab() {
        oldHome.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
        fs::remove_all(home);
    }
    engine::Object* find(const std::string& path) { return scene().findPath(path); }
};

TEST(CustomTabTest, ListsAGoodAndABadCourseAndReadsTheFolderAgainEachTime) {
    CustomTab w;
    ASSERT_TRUE(w.shown("MainMenu/Custom"));
    EXPECT_EQ(w.text("MainMenu/Custom/Status"), "2 courses, page 1 of 1");
    // The bad file is listed by its file name without the extension, not by its title "Broken".
    EXPECT_EQ(w.text("MainMenu/Custom/List/Row0/Name"), "broken");
    EXPECT_NE(w.text("MainMenu/Custom/List/Row0/Error").find("broken.json: field \"origin\""), std::string::npos)
        << w.text("MainMenu/Custom/List/Row0/Error");
    EXPECT_EQ(w.find("MainMenu/Custom/List/Row0/Play"), nullptr) << "a bad file cannot be played";
    EXPECT_EQ(w.text("MainMenu/Custom/List/Row1/Name"), "Short Hop");
    EXPECT_EQ(w.text("MainMenu/Custom/List/Row1/Best"), "--:--.--");
    EXPECT_NE(w.find("MainMenu/Custom/List/Row1/Play"), nullptr);

    // A file copied in by hand shows the next time the panel opens.
    fs::copy_file(w.folder / "short-hop.json", w.folder / "zz-copy.json");
    w.click("MainMenu/Custom/Back");
    w.click("MainMenu/LevelMap/CustomCourses");
    w.host.runFrames(1);
    EXPECT_EQ(w.text("MainMenu/Custom/Status"), "3 courses, page 1 of 1");
}

TEST(CustomTabTest, EditOpensTheEditorOnTheCourse) {
    CustomTab w;
    // Row1 is the good course, because the broken file takes Row0.
    w.click("MainMenu/Custom/List/Row1/Edit");
    w.host.runFrames(2);
    // Stops here if another scene is loaded, before the draft is dereferenced.
    ASSERT_EQ(w.scene().buildIndex(), game::kEditorScene);
    auto& session = w.engine.system<game::editor::EditorSession>();
    EXPECT_EQ(session.draft->content().course.title, "Short Hop");
    EXPECT_EQ(session.file, w.folder / "short-hop.json");
}

TEST(CustomTabTest, PlayStartsTheCourse) {
    CustomTab w;
    w.click("MainMenu/Custom/List/Row1/Play");
    w.host.runFrames(2);
    EXPECT_EQ(w.gameplayBuilds, 1);
    // A custom course runs as level 0; the slot's file tells which course it is.
    EXPECT_EQ(game::MainMenu::levelNo, 0);
    EXPECT_EQ(w.engine.system<game::CustomCourseSlot>().file, w.folder / "short-hop.json");
}

}  // namespace
