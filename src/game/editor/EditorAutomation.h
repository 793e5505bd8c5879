// EditorAutomation: the console's `course` command, which edits, proves, saves and plays the
// editor session's course (docs/automation.md).
#pragma once

namespace engine {
class Automation;
}

namespace game::editor {

void registerEditorAutomation(engine::Automation& automation);

}  // namespace game::editor
