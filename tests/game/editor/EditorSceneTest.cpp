// The editor scene driven as a player drives it: keys, the palette and the sliders, refusals in the
// message line, undo and redo, and a test drive that comes back to the same editor.
#include "EditorSceneSupport.h"

#include "engine/core/JsonFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "game/course/CoursePath.h"
#include "game/editor/CustomCourses.h"
#include "game/editor/ui/EditorLaunch.h"
#include "game/editor/ui/TestDrive.h"
#include "game/level/CustomCourseSlot.h"
#include "game/scenes/UiPalette.h"

#include <unistd.h>

#include <fstream>

using editortest::EditorWorld;
using editortest::threePieces;
using game::PieceType;
using game::editor::CourseDraft;
using game::editor::PieceParam;

namespace {

// The caption counts pieces from one, while selectedPiece counts from zero: "PIECE 2 / 3" goes
// with selectedPiece 1.
constexpr const char* kCaption = "Editor/Piece/Caption";

TEST(EditorScene, KeysSelectAPieceAndStepItsParameter) {
    EditorWorld w;
    w.open(threePieces());
    EXPECT_EQ(w.text(kCaption), "PIECE 1 / 3  STRAIGHT");
    w.key("PageDown");
    EXPECT_EQ(w.view().selectedPiece, 1);
    EXPECT_EQ(w.text(kCaption), "PIECE 2 / 3  CURVE LEFT");
    // A curve is set by its radius and angle; it has no length row.
    EXPECT_TRUE(w.at("Editor/Piece/Params/RADIUS").activeSelf());
    EXPECT_FALSE(w.at("Editor/Piece/Params/LENGTH").activeSelf());

    // The curve starts at a radius of 60 and one press adds 2. The two presses of [ below then
    // take 62 down to 58, one step under the start.
    w.key("]");
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 62.0f);
    EXPECT_EQ(w.text("Editor/Piece/Params/RADIUS/Value"), "62 m");
    EXPECT_EQ(w.message(), "RADIUS 62 m");
    w.key("[");
    w.key("[");
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 58.0f);

    // The focus ring on a slider makes its row the one [ and ] change.
    w.engine.system<engine::FocusNavigator>().setFocus(&w.param("ANGLE").object());
    w.host.runFrames(1);
    w.key("]");
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Angle), 50.0f);
    w.param("ANGLE").setValue(90.0f);
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Angle), 90.0f);
    w.key(".");
    EXPECT_EQ(w.text(kCaption), "PIECE 3 / 3  STRAIGHT");
    // Three steps back from index 2 give 1, 0, 0: the selection stops at the first piece and does
    // not wrap round to the last.
    w.key(",");
    w.key(",");
    w.key(",");  // stays on the first piece
    EXPECT_EQ(w.view().selectedPiece, 0);
    w.key("pad:rightshoulder");
    EXPECT_EQ(w.view().selectedPiece, 1) << "the pad's shoulders step too";
}

// Runs each case in a fresh editor: set-up, a snapshot of draft and selection, the change that
// must fail, then the checks. The snapshot comes after the set-up because two of the three set-ups
// edit the course themselves.
TEST(EditorScene, ARefusedChangeShowsWhyAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(EditorWorld&)> setUp;
        std::function<void(EditorWorld&)> refused;
        const char* reason;  // in the message after "Refused: "
    };
    // The set-ups bring a suitable piece under the sliders: the curve for RADIUS, and for LENGTH a
    // newly inserted gap, which becomes the selected piece. In the last case two presses of Delete
    // leave one of three pieces, so the third press has to be refused.
    const std::vector<Case> cases = {
        {"a radius under the minimum", [](EditorWorld& w) { w.key("PageDown"); },
         [](EditorWorld& w) { w.param("RADIUS").setValue(4.0f); }, "piece 2: field \"radius\""},
        {"a jump longer than a gap may be", [](EditorWorld& w) { w.click("Editor/Palette/Gap"); },
         [](EditorWorld& w) { w.param("LENGTH").setValue(200.0f); }, "\"length\""},
        {"the last piece deleted", [](EditorWorld& w) { w.key("Delete"); w.key("Delete"); },
         [](EditorWorld& w) { w.key("Delete"); }, "a course needs at least one piece"},
    };
    for (const Case& c : cases) {
        EditorWorld w;
        w.open(threePieces());
        c.setUp(w);
        const std::string before = w.draft().text();
        const int selected = w.view().selectedPiece;
        c.refused(w);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // message starts with "Refused: ".
        EXPECT_EQ(w.message().rfind("Refused: ", 0), 0u) << c.what << ": " << w.message();
        EXPECT_NE(w.message().find(c.reason), std::string::npos) << c.what << ": " << w.message();
        EXPECT_EQ(w.at("Editor/Message/Text").get<engine::Text>()->color, game::palette::kDanger) << c.what;
        EXPECT_EQ(w.draft().text(), before) << c.what;
        EXPECT_EQ(w.view().selectedPiece, selected) << c.what;
    }
}

// Takes one change, radius 60 to 62, back and forth by Ctrl+Z, Ctrl+Y, the Undo button and
// Ctrl+Shift+Z. The radius reads 60, 62, 60, 62 in turn, which leaves nothing to redo at the end.
TEST(EditorScene, UndoAndRedoByKeysAndButtons) {
    EditorWorld w;
    w.open(threePieces());
    w.key("PageDown");
    w.key("]");
    ASSERT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 62.0f);
    w.key("Z", {"Left Ctrl"});
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 60.0f);
    EXPECT_EQ(w.text("Editor/Piece/Params/RADIUS/Value"), "60 m") << "the slider follows the undo";
    EXPECT_TRUE(w.at("Editor/TopBar/Redo").get<engine::Button>()->interactable);
    w.key("Y", {"Right Ctrl"});
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 62.0f);
    w.click("Editor/TopBar/Undo");
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 60.0f);
    w.key("Z", {"Left Ctrl", "Left Shift"});
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 62.0f);
    EXPECT_FALSE(w.at("Editor/TopBar/Redo").get<engine::Button>()->interactable);

    // A drag along a slider changes the piece at every move, and is taken back in one step.
    auto& events = w.engine.system<engine::EventSystem>();
    const glm::vec2 middle = w.param("RADIUS").object().get<engine::RectTransform>()->center();
    events.processPointer({7, engine::PointerPhase::Down, middle});
    for (float dx : {20.0f, 40.0f, 60.0f}) {
        events.processPointer({7, engine::PointerPhase::Move, middle + glm::vec2(dx, 0.0f)});
    }
    events.processPointer({7, engine::PointerPhase::Up, middle + glm::vec2(60.0f, 0.0f)});
    w.host.runFrames(1);
    // Makes sure the drag really took the radius far from 62 before the undo is tried. One Ctrl+Z
    // must then land on 62, the value before the pointer went down; an undo step for each move
    // would land on the radius of an earlier move.
    ASSERT_GT(*w.draft().pieceParam(1, PieceParam::Radius), 200.0f);
    w.key("Z", {"Left Ctrl"});
    EXPECT_EQ(w.draft().pieceParam(1, PieceParam::Radius), 62.0f);
}

TEST(EditorScene, ThePaletteInsertsAfterTheSelectedPieceReplacesItOrPlacesAnItem) {
    EditorWorld w;
    w.open(threePieces());
    w.click("Editor/Palette/Kicker");
    ASSERT_EQ(w.draft().pieces().size(), 4u);
    // The Kicker button makes a Ramp, so the type alone does not tell what was asked for; the
    // upward pitch is checked with it.
    EXPECT_EQ(w.draft().pieces()[1].type, PieceType::Ramp);
    EXPECT_GT(w.draft().pieces()[1].pitch, 0.0f);
    EXPECT_EQ(w.text(kCaption), "PIECE 2 / 4  KICKER");

    w.key("R");
    EXPECT_EQ(w.text("Editor/Palette/Mode/Label"), "REPLACE");
    w.click("Editor/Palette/Bank");
    ASSERT_EQ(w.draft().pieces().size(), 4u);
    EXPECT_EQ(w.draft().pieces()[1].type, PieceType::Bank);

    // The item goes on the selected piece at the item sliders' distance and offset.
    w.at("Editor/Piece/Item/At/Slider").get<engine::Slider>()->setValue(10.0f);
    w.at("Editor/Piece/Item/Offset/Slider").get<engine::Slider>()->setValue(-3.0f);
    w.click("Editor/Palette/Nitro");
    // Item positions are stored along the whole course, while the slider counts from the start of
    // the selected piece. The path of the built course supplies that start for index 1.
    const game::CoursePath path(*w.draft().built());
    const auto& items = w.draft().items();
    // The Nitro button's item is stored with the kind "noz". The search may run to end() without a
    // match, so the assertion has to come before nitro is dereferenced.
    const auto nitro = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.value("kind", "") == "noz"; });
    ASSERT_NE(nitro, items.end()) << w.message();
    EXPECT_NEAR(nitro->value("at", 0.0f), path.spans()[1].start + 10.0f, 0.01f);
    EXPECT_NEAR(nitro->value("offset", 0.0f), -3.0f, 0.01f);
}

// A gap at the end is accepted into the draft, unlike a refused change, but leaves the course
// unfinished: the editor names the piece, puts a marker in the world and does not start a test
// drive.
TEST(EditorScene, AnUnfinishedCourseSaysWhatItLacksAndMarksThePiece) {
    EditorWorld w;
    w.open(threePieces());
    EXPECT_EQ(w.scene().findPath("World/Fault"), nullptr);
    // Two steps select the last piece. The palette inserts after the selection, so the gap becomes
    // piece 4 with nothing behind it.
    w.key(".");
    w.key(".");
    w.click("Editor/Palette/Gap");  // a jump at the end, with no landing yet
    ASSERT_EQ(w.draft().pieces().size(), 4u) << w.message();
    EXPECT_NE(w.message().find("Still to do: piece 4: "), std::string::npos) << w.message();
    EXPECT_NE(w.scene().findPath("World/Fault"), nullptr) << "the gap is marked";
    w.key("T");
    EXPECT_EQ(w.message().rfind("Cannot test drive: ", 0), 0u) << w.message();
    EXPECT_EQ(w.scene().buildIndex(), game::kEditorScene);
}

TEST(EditorScene, TheFreeCameraMovesAndZoomsTheFollowCameraRidesToThePiece) {
    EditorWorld w;
    w.open(threePieces());
    auto& pose = w.view().camera;
    ASSERT_TRUE(pose.follow);
    w.key(".");
    // The follow camera gets three seconds to reach the piece. Its target must then be within 1 of
    // the middle of the span, halfway between start and end along the path.
    w.host.runSeconds(3.0);
    const game::CoursePath path(*w.draft().built());
    const auto& span = path.spans()[1];
    EXPECT_LT(glm::distance(pose.target, path.at(0.5f * (span.start + span.end)).position), 1.0f);

    w.key("C");
    EXPECT_FALSE(pose.follow);
    const glm::vec3 before = pose.target;
    const float distance = pose.distance;
    w.engine.input().addWheel(2.0f);
    w.engine.input().setKey("W", true);
    w.host.runFrames(30);
    w.engine.input().setKey("W", false);
    EXPECT_LT(pose.distance, distance);
    EXPECT_GT(glm::distance(pose.target, before), 5.0f);
    const glm::vec3 eye = w.at("EditorCamera").transform().position();
    EXPECT_NEAR(glm::distance(eye, pose.target), pose.distance, 0.1f) << "the camera stands at its distance";
}

// The course was not saved since it was opened, so both Escape and the Back button ask first. A
// second Escape closes the question; Discard goes on to the menu.
TEST(EditorScene, LeavingWithUnsavedChangesAsks) {
    EditorWorld w;
    w.open(threePieces());
    w.key("Escape");
    ASSERT_TRUE(w.shown("Editor/Leave")) << "a course never saved asks";
    w.key("Escape");
    EXPECT_FALSE(w.shown("Editor/Leave")) << "Escape over the question stays";
    w.click("Editor/TopBar/Back");
    ASSERT_TRUE(w.shown("Editor/Leave"));
    w.click("Editor/Leave/Box/Discard");
    EXPECT_TRUE(w.reach(game::kMenuScene));
}

// Drives twice from the same draft, first with T and then from the selected piece with Shift+T,
// and returns by two ways, Escape and the run's Menu(). The draft's text must be the same after
// both.
TEST(EditorScene, ATestDriveComesBackToTheSameDraftSelectionAndCamera) {
    EditorWorld w;
    w.open(threePieces());
    // Piece 2 and the free camera both differ from what the editor opens with, so finding them
    // again after the drive shows that they were carried over and not merely set to defaults.
    w.key("PageDown");
    w.key("C");  // the free camera
    const std::string drafted = w.draft().text();

    w.key("T");
    ASSERT_TRUE(w.reach(game::kGameplayScene)) << w.message();
    EXPECT_TRUE(w.engine.system<game::CustomCourseSlot>().active);
    w.host.runSeconds(1.0);
    w.key("Escape");
    ASSERT_TRUE(w.reach(game::kEditorScene));
    w.host.runFrames(1);
    EXPECT_EQ(w.draft().text(), drafted);
    EXPECT_EQ(w.text(kCaption), "PIECE 2 / 3  CURVE LEFT");
    EXPECT_FALSE(w.view().camera.follow);
    EXPECT_EQ(w.message(), "Back from a test drive");

    // From the selected piece: the car starts on it; the run's own menu button comes back too.
    w.key("PageDown");
    w.key("T", {"Left Shift"});
    ASSERT_TRUE(w.reach(game::kGameplayScene)) << w.message();
    // The test drive runs from a scratch file. Reading it shows where the start was put: 1 past
    // the beginning of the third piece, while the draft itself keeps its own start.
    const engine::JsonRead driven = engine::readJsonFile(game::editor::testDriveScratch());
    ASSERT_TRUE(driven.ok());
    const game::CoursePath path(*w.draft().built());
    for (const auto& item : driven.value["items"]) {
        if (item["kind"] == "start") {
            EXPECT_NEAR(item["at"].get<float>(), path.spans()[2].start + 1.0f, 0.01f);
        }
    }
    w.scene().findComponent<game::GamePlay>()->Menu();
    ASSERT_TRUE(w.reach(game::kEditorScene, 3.0));
    w.host.runFrames(1);
    EXPECT_EQ(w.view().selectedPiece, 2);
    EXPECT_EQ(w.draft().text(), drafted);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Opens a path with no file behind it, gets a one-piece course titled after the file name without
// its extension, and saves it to that path. A broken file opened next must leave that course in
// place.
TEST(EditorScene, EditingAMissingFileOpensANewCourseThatSavesThere) {
    // The process id in the name keeps test processes that run at the same time apart; remove_all
    // clears what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("skyramp-edit-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "cliff-run.json";
    EditorWorld w;
    std::string error;
    ASSERT_TRUE(game::editor::openCourseInEditor(w.engine, file, error)) << error;
    w.host.runFrames(1);
    ASSERT_EQ(w.scene().buildIndex(), game::kEditorScene);
    EXPECT_EQ(w.draft().pieces().size(), 1u);
    EXPECT_EQ(w.draft().content().course.title, "cliff-run");
    EXPECT_EQ(w.text("Editor/TopBar/Title"), "cliff-run  (not saved)");
    w.key("S", {"Left Ctrl"});
    EXPECT_TRUE(game::editor::readCustomCourse(file).ok()) << w.message();
    EXPECT_EQ(w.text("Editor/TopBar/Title"), "cliff-run  (saved)");

    // A file that is there but does not load is refused, and the editor keeps its course.
    const fs::path bad = folder / "bad.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the editor reads it. The JSON stops inside the pieces array, so it cannot be
    // parsed.
    std::ofstream(bad) << "{\"custom\": true, \"pieces\": [";
    EXPECT_FALSE(game::editor::openCourseInEditor(w.engine, bad, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    w.host.runFrames(1);
    EXPECT_EQ(w.draft().content().course.title, "cliff-run");
    fs::remove_all(folder);
}

}  // namespace
