/*
 * Turns key and pad presses into calls on the editor's controller and camera at each update.
 * Escape or back is looked at first, then the Ctrl chords, then the plain keys. The first two
 * groups end the update, so one press does not act twice. The plain keys are separate tests, and
 * several can act in the same update.
 */
#include "game/editor/ui/EditorKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "game/editor/ui/EditorCamera.h"
#include "game/editor/ui/EditorController.h"

namespace game::editor {

// Either name may be null to leave that device out, which lets key-only and pad-only shortcuts
// share this test.
bool EditorKeys::pressed(const char* key, const char* button) const {
    const engine::Input& in = engine().input();
    return (key != nullptr && in.keyPressed(key)) || (button != nullptr && in.buttonPressed(button));
}

void EditorKeys::update() {
    if (controller == nullptr) {
        return;
    }
    const engine::Input& in = engine().input();
    const bool ctrl = in.keyHeld("Left Ctrl") || in.keyHeld("Right Ctrl");
    const bool shift = in.keyHeld("Left Shift") || in.keyHeld("Right Shift");
    EditorController& c = *controller;
    if (pressed("Escape", "back")) {
        // Over the leave dialog Escape means stay; otherwise it leaves (asking when unsaved).
        EditorWidgets& w = c.widgets;
        if (w.leaveDialog != nullptr && w.leaveDialog->activeSelf()) {
            c.closeDialog();
        } else {
            c.leave();
        }
        return;
    }
    if (ctrl) {
        if (pressed("Z")) {
            shift ? c.redo() : c.undo();
        } else if (pressed("Y")) {
            c.redo();
        } else if (pressed("S")) {
            c.save();
        }
        // Returns even when no chord matched, so Ctrl+C or Ctrl+V does not fall through to the
        // camera toggle or the validation.
        return;
    }
    if (pressed("PageUp", "leftshoulder") || pressed(",")) c.stepPiece(-1);
    if (pressed("PageDown", "rightshoulder") || pressed(".")) c.stepPiece(1);
    if (pressed("[")) c.stepParam(-1.0f);
    if (pressed("]")) c.stepParam(1.0f);
    if (pressed("Delete")) c.removePiece();
    if (pressed(nullptr, "x")) c.undo();
    if (pressed(nullptr, "y")) c.redo();
    if (pressed("R")) c.toggleReplace();
    if (pressed("V")) c.validate();
    if (pressed("C", "rightstick") && camera != nullptr) camera->toggle();
    if (pressed("T", "start")) c.testDrive(shift);
}

}  // namespace game::editor
