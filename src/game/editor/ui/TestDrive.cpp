/*
 * Plays the session's draft in the gameplay scene by way of a scratch file, then leads the player
 * back to the editor. The draft is checked, written out and started as a custom course, and only
 * then are two flags set in the shared view state. While testDriving is set, the run's exits lead
 * to the editor; keep makes the editor take over the same view. A later starting point is set on a
 * copy, so the session's draft stays as it was.
 */
#include "game/editor/ui/TestDrive.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/course/CoursePath.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ui/EditorViewState.h"
#include "game/scenes/CustomCoursePlay.h"
#include "game/scenes/GameSetup.h"

#include <fmt/format.h>

#include <unistd.h>

namespace game::editor {
namespace {

// The draft with its start moved to the start of piece `piece` (1 m in, so the car sits on it).
std::optional<CourseDraft> startingAt(const CourseDraft& draft, int piece, std::string& error) {
    const auto& pieces = draft.pieces();
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) {
        error = fmt::format("there is no piece {}", piece);
        return std::nullopt;
    }
    if (pieces[static_cast<std::size_t>(piece)].type == PieceType::Gap) {
        error = fmt::format("piece {} is a gap: a car cannot start in the air", piece);
        return std::nullopt;
    }
    CourseDraft moved = draft;
    // Relies on the draft having been built, which is why startTestDrive turns away a draft with
    // problems before calling this.
    const CoursePath path(*draft.built());
    // Spans share the index of their pieces and measure along the path: a piece that starts at 120
    // m gives 121.
    const float at = path.spans()[static_cast<std::size_t>(piece)].start + 1.0f;
    for (std::size_t i = 0; i < moved.items().size(); ++i) {
        if (moved.items()[i].value("kind", "") == "start") {
            // The default start distance is the lower limit, so a drive from the first piece may
            // begin further in than 1 m.
            const EditResult r = moved.moveItem(static_cast<int>(i), std::max(at, kDefaultStartDistance), 0.0f);
            if (!r) {
                error = r.refusal.reason;
                return std::nullopt;
            }
            return moved;
        }
    }
    // A draft without a start item gets one in the copy, under the same lower limit.
    ItemPlacement start;
    start.kind = "start";
    start.at = std::max(at, kDefaultStartDistance);
    const EditResult r = moved.addItem(start);
    if (!r) {
        error = r.refusal.reason;
        return std::nullopt;
    }
    return moved;
}

}  // namespace

std::filesystem::path testDriveScratch() {
    // The process id keeps two running games from overwriting each other's file, while later
    // drives in one process reuse the same name.
    return std::filesystem::temp_directory_path() / ("skyramp-testdrive-" + std::to_string(::getpid()) + ".json");
}

bool startTestDrive(engine::Engine& engine, int fromPiece, std::string& error) {
    EditorSession& session = engine.system<EditorSession>();
    if (!session.draft) {
        error = "there is no course to drive";
        return false;
    }
    const CourseDraft& draft = *session.draft;
    if (!draft.problems().empty()) {
        error = "cannot drive yet: " + draft.problems().front().reason;
        return false;
    }
    std::optional<CourseDraft> driven = fromPiece < 0 ? std::optional<CourseDraft>(draft)
                                                      : startingAt(draft, fromPiece, error);
    if (!driven) {
        return false;
    }
    // Checked a second time because moving the start can cause a problem that the draft itself did
    // not have.
    if (!driven->problems().empty()) {
        error = fmt::format("cannot start on piece {}: {}", fromPiece, driven->problems().front().reason);
        return false;
    }
    const std::filesystem::path scratch = testDriveScratch();
    if (!engine::writeFileAtomically(scratch, driven->text(), error)) {
        return false;
    }
    if (!startCustomCourse(engine, scratch, 1, error)) {
        return false;
    }
    EditorViewState& view = engine.system<EditorViewState>();
    // Set after the last step that can fail, so a refused start leaves the view state untouched.
    view.testDriving = true;
    view.keep = true;
    return true;
}

int sceneAfterRun(engine::Engine& engine) {
    EditorViewState& view = engine.system<EditorViewState>();
    // Asking also ends the test drive: the flag is cleared here, so a second call would answer
    // with the menu. Call it once for each exit.
    if (view.testDriving) {
        view.testDriving = false;
        view.keep = true;
        return kEditorScene;
    }
    return kMenuScene;
}

void returnToEditor(engine::Engine& engine) {
    EditorViewState& view = engine.system<EditorViewState>();
    view.testDriving = false;
    view.keep = true;
    engine.scenes().loadScene(kEditorScene);
}

void TestDriveExit::beginFrame(engine::Engine& engine) {
    engine::Scene* scene = engine.activeScene();
    if (scene == nullptr || scene->buildIndex() != kGameplayScene || !engine.system<EditorViewState>().testDriving) {
        return;
    }
    // returnToEditor clears testDriving, so another press before the scene changes does not
    // request the load again.
    if (engine.input().keyPressed("Escape") || engine.input().buttonPressed("back")) {
        returnToEditor(engine);
    }
}

}  // namespace game::editor
