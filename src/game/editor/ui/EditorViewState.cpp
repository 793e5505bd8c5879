/*
 * Puts every field of the shared view state back to its header default; a field added there needs
 * a line here too.
 */
#include "game/editor/ui/EditorViewState.h"

namespace game::editor {

void EditorViewState::reset() {
    selectedPiece = 0;
    selectedItem = -1;
    focusedParam = 0;
    replace = false;
    camera = {};
    message.clear();
    messageIsRefusal = false;
    failedPiece = -1;
    failReason.clear();
    proofWatched = false;
    testDriving = false;
    keep = false;
}

}  // namespace game::editor
