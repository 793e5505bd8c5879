/*
 * Hands a course draft and its file to the shared editor session, resets the view state and loads
 * the editor scene. Opening a file and starting a new course both end in the same helper. The
 * session is filled before the load is requested, so the draft is in place even when the scene
 * loads at once.
 */
#include "game/editor/ui/EditorLaunch.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/editor/CustomCourses.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ui/EditorViewState.h"
#include "game/scenes/GameSetup.h"

#include <fmt/format.h>

namespace game::editor {
namespace {

void open(engine::Engine& engine, CourseDraft draft, const std::filesystem::path& file) {
    EditorSession& session = engine.system<EditorSession>();
    session.draft = std::move(draft);
    session.file = file;
    engine.system<EditorViewState>().reset();
    if (engine.activeScene() == nullptr) {
        engine.scenes().loadSceneNow(kEditorScene);
    } else {
        engine.scenes().loadScene(kEditorScene);
    }
}

}  // namespace

bool openCourseInEditor(engine::Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        open(engine, CourseDraft(file.stem().string()), file);
        return true;
    }
    // Parsed before the session is touched, so a file that fails to load leaves the course being
    // edited as it was.
    std::optional<CourseDraft> draft = CourseDraft::fromFile(file, &error);
    if (!draft) {
        return false;
    }
    open(engine, std::move(*draft), file);
    return true;
}

void openNewCourse(engine::Engine& engine) {
    const std::filesystem::path folder = customCourseFolder();
    std::string title = "New course";
    std::error_code ec;
    // Tries "New course", then "New course 2", "New course 3" and so on until no file has that
    // name.
    for (int n = 2; std::filesystem::exists(customCourseFile(folder, title), ec); ++n) {
        title = fmt::format("New course {}", n);
    }
    open(engine, CourseDraft(title), customCourseFile(folder, title));
}

}  // namespace game::editor
