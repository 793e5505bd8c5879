// The course editor's scene (build index 3): the session's draft as the game builds it, a free
// and a follow camera, the palette and piece panels, the bars of actions and the message line.
// docs/editor.md lists its controls and paths.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/editor/ui/CourseView.h"
#include "game/editor/ui/EditorCamera.h"
#include "game/editor/ui/EditorController.h"
#include "game/editor/ui/EditorKeys.h"
#include "game/scenes/EditorScenePanels.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiKit.h"

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using ui::fill;

// The screen in UI pixels, as every scene lays it out.
using ui::kHeight;
using ui::kWidth;

// Makes the editor's standard button, 46 high, and hooks up one callback. The button is returned
// so that callers can give the controller a pointer to those it has to change later.
engine::Button& action(Scene& s, Object& parent, const char* name, glm::vec2 pos, float width, const char* caption,
                       glm::vec4 face, std::function<void()> onClick) {
    auto& b = ui::button(s, name, &parent, pos, {width, 46.0f}, caption, face, 19.0f);
    b.onClick.push_back(std::move(onClick));
    return b;
}

// The title, the camera switch, undo, redo and back along the top.
void buildTopBar(Scene& s, Object& root, editor::EditorController& c, editor::EditorCamera& camera) {
    Object& bar = ui::widget(s, "TopBar", &root, {kWidth * 0.5f, kHeight - 32.0f}, {kWidth, 64.0f});
    fill(bar, palette::kBar, Image::Shape::Rectangle);
    // The text starts empty, as the controller holds the label and supplies the title; the same
    // goes for the message and the medals further down.
    c.widgets.title = &ui::label(s, "Title", &bar, {-330.0f, 0.0f}, {600.0f, 40.0f}, "", 24.0f, palette::kText, true,
                             engine::Text::Alignment::Left);
    // Talks to the camera directly, while the other buttons of this bar go through the controller.
    action(s, bar, "Camera", {150.0f, 0.0f}, 130.0f, "CAMERA", palette::kQuiet, [&camera] { camera.toggle(); });
    c.widgets.undo = &action(s, bar, "Undo", {290.0f, 0.0f}, 120.0f, "UNDO", palette::kQuiet, [&c] { c.undo(); });
    c.widgets.redo = &action(s, bar, "Redo", {420.0f, 0.0f}, 120.0f, "REDO", palette::kQuiet, [&c] { c.redo(); });
    action(s, bar, "Back", {560.0f, 0.0f}, 130.0f, "BACK", palette::kQuiet, [&c] { c.leave(); });
}

// Test drive, validate, ready and save along the bottom, with the message line and the proof's
// progress and times above them.
void buildBottomBar(Scene& s, Object& root, editor::EditorController& c) {
    // The five buttons fill the bar's 740 exactly with gaps of 10: TEST DRIVE spans -370 to -210,
    // FROM PIECE -200 to -40, and SAVE ends at 370. Widening one means moving its neighbours.
    Object& bar = ui::widget(s, "BottomBar", &root, {640.0f, 36.0f}, {740.0f, 60.0f});
    action(s, bar, "TestDrive", {-290.0f, 0.0f}, 160.0f, "TEST DRIVE", palette::kGo, [&c] { c.testDrive(false); });
    // The same call as TEST DRIVE, with the flag set to ask for a drive from the piece instead of
    // from the start.
    action(s, bar, "FromPiece", {-120.0f, 0.0f}, 160.0f, "FROM PIECE", palette::kGo, [&c] { c.testDrive(true); });
    action(s, bar, "Validate", {45.0f, 0.0f}, 150.0f, "VALIDATE", palette::kChoice, [&c] { c.validate(); });
    c.widgets.ready = &action(s, bar, "Ready", {190.0f, 0.0f}, 120.0f, "READY", palette::kGold, [&c] { c.markReady(); });
    action(s, bar, "Save", {315.0f, 0.0f}, 110.0f, "SAVE", palette::kAction, [&c] { c.save(); });

    // The lines stack upwards without touching: the bar ends at 66, the message spans 74 to 122,
    // the proof 126 to 154 and its progress track 165 to 183.
    Object& line = ui::widget(s, "Message", &root, {640.0f, 98.0f}, {740.0f, 48.0f});
    fill(line, palette::kGlass, Image::Shape::RoundedPanel, 12.0f);
    c.widgets.message = &ui::label(s, "Text", &line, {0.0f, 0.0f}, {720.0f, 44.0f}, "", 16.0f, palette::kText, true);

    Object& proof = ui::widget(s, "Proof", &root, {640.0f, 140.0f}, {740.0f, 28.0f});
    c.widgets.medals = &ui::label(s, "Medals", &proof, {0.0f, 0.0f}, {740.0f, 26.0f}, "", 16.0f, palette::kGold, true);
    Object& progress = ui::widget(s, "Progress", &proof, {0.0f, 34.0f}, {400.0f, 18.0f});
    fill(progress, palette::kTrack, Image::Shape::RoundedPanel, 9.0f);
    Object& fillObject = ui::widget(s, "Fill", &progress, {0.0f, 0.0f}, {400.0f, 18.0f});
    // The controller needs two handles: the fill's image, to set how much of it is drawn, and the
    // track's object below, to show or hide the whole indicator.
    c.widgets.progressFill = &fill(fillObject, palette::kChoice, Image::Shape::RoundedPanel, 9.0f);
    c.widgets.progressFill->setFillAmount(0.0f);
    // Hides the track together with the fill, which is its child.
    progress.setActive(false);
    c.widgets.progress = &progress;
}

// Asked when the player leaves with changes not saved.
void buildLeaveDialog(Scene& s, Object& root, editor::EditorController& c) {
    // Covers the whole screen, so the dialog's box stands on a dimmed editor.
    Object& shade = ui::widget(s, "Leave", &root, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    fill(shade, palette::kDim, Image::Shape::Rectangle);
    Object& box = ui::widget(s, "Box", &shade, {kWidth * 0.5f, kHeight * 0.5f}, {560.0f, 240.0f});
    fill(box, palette::opaque(palette::kPanel), Image::Shape::RoundedPanel, 24.0f);
    ui::label(s, "Title", &box, {0.0f, 78.0f}, {520.0f, 40.0f}, "UNSAVED CHANGES", 30.0f, palette::kGold, true);
    ui::label(s, "Text", &box, {0.0f, 24.0f}, {520.0f, 40.0f}, "Leave the editor without saving this course?", 20.0f,
          palette::kSoftText);
    // Saves first and then takes the ordinary way out through leave(), not leaveNow(), so the save
    // comes before any question about unsaved changes.
    action(s, box, "Save", {-170.0f, -62.0f}, 150.0f, "SAVE", palette::kAction, [&c] {
        c.save();
        c.leave();
    });
    action(s, box, "Discard", {0.0f, -62.0f}, 150.0f, "LEAVE", palette::kDanger, [&c] { c.leaveNow(); });
    action(s, box, "Stay", {170.0f, -62.0f}, 150.0f, "STAY", palette::kQuiet, [&c] { c.closeDialog(); });
    shade.setActive(false);
    auto& scope = shade.add<engine::FocusScope>();
    // Focus starts on "Stay", so confirming at once by key loses no work. The lookup goes by name
    // and must match the name given to the button above.
    scope.firstFocus = {box.findChild("Stay")};
    c.widgets.leaveDialog = &shade;
}

}  // namespace

// Puts the scene together in the order its parts depend on each other: the 3D view, the camera
// that refers to it, the controller, and then the panels. The panel builders write their widgets
// into the controller and capture it by reference, so it must exist before them and live as long
// as their buttons.
void buildEditorScene(Scene& scene) {
    Object& world = scene.createObject("World");
    auto& view = world.add<editor::CourseView>();
    Object& eye = scene.createObject("EditorCamera");
    auto& lens = eye.add<engine::Camera>();
    lens.farClip = 2500.0f;
    auto& camera = eye.add<editor::EditorCamera>();
    camera.view = &view;

    Object& root = ui::widget(scene, "Editor", nullptr, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    // Behind every panel: the 3D view, where a drag turns the camera.
    Object& screen = ui::widget(scene, "View", &root, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    // Fully transparent, so this full-screen image takes the drag without covering the course
    // behind it.
    fill(screen, {0.0f, 0.0f, 0.0f, 0.0f}, Image::Shape::Rectangle);
    auto& drag = screen.add<engine::EventTrigger>();
    // Passes on only the movement since the last event, so the camera keeps its own angle between
    // drags.
    drag.drag.push_back([&camera](const engine::PointerEvent& e) { camera.orbit(e.delta); });

    auto& controller = root.add<editor::EditorController>();
    controller.view = &view;
    auto& keys = root.add<editor::EditorKeys>();
    keys.controller = &controller;
    keys.camera = &camera;

    // Returns the object that gets the focus when the editor opens; it is handed to the root's
    // scope below.
    Object& first = buildEditorPalette(scene, root, controller);
    buildEditorPiecePanel(scene, root, controller);
    buildTopBar(scene, root, controller, camera);
    buildBottomBar(scene, root, controller);
    auto& scope = root.add<engine::FocusScope>();
    scope.firstFocus = {&first};
    // Built last so that its shade lies over all the other panels.
    buildLeaveDialog(scene, root, controller);
}

}  // namespace game
