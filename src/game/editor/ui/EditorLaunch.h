// EditorLaunch: opens the editor scene on a course file, or on a new course.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace game::editor {

// Opens `file` in the editor: the course it holds, or a new course saved there when it does not
// exist yet (titled after the file's name). False with `error` when the file is there but does
// not load; nothing changes then.
bool openCourseInEditor(engine::Engine& engine, const std::filesystem::path& file, std::string& error);

// Opens a new course in the editor, to be saved in the custom course folder under a file name
// of its own ("New course 2" when "New course" is taken).
void openNewCourse(engine::Engine& engine);

}  // namespace game::editor
