/*
 * Ties the draft to its file on disk and clears up after a proof when the session ends.
 */
#include "game/editor/EditorSession.h"

#include "engine/core/JsonFile.h"
#include "game/editor/CustomCourses.h"

#include <unistd.h>

#include <system_error>

namespace game::editor {

EditorSession::~EditorSession() {
    // The proof has to stop before its file goes; the error code lets a failed removal pass
    // quietly.
    proof.cancel();
    proof.wait();
    std::error_code ec;
    std::filesystem::remove(proofScratch(), ec);
}

std::filesystem::path EditorSession::saveTarget() const {
    if (!file.empty()) {
        return file;
    }
    return customCourseFile(customCourseFolder(), draft ? draft->content().course.title : std::string());
}

bool EditorSession::saved() const {
    if (!draft || file.empty()) {
        return false;
    }
    // Compares contents, so an edit undone back to the saved text counts as saved again.
    const engine::FileRead read = engine::readContentFile(file);
    return read.ok() && read.bytes == draft->text();
}

std::filesystem::path EditorSession::proofScratch() {
    return std::filesystem::temp_directory_path() / ("skyramp-proof-" + std::to_string(::getpid()) + ".json");
}

}  // namespace game::editor
