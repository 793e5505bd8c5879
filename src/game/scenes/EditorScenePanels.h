// EditorScenePanels: the editor scene's palette (pieces and items with their pictures) and its
// piece panel (the selected piece's parameters and the item sliders).
#pragma once

#include "engine/core/Fwd.h"

namespace game::editor {
class EditorController;
struct EditorWidgets;
}  // namespace game::editor

namespace game {

// The palette down the left side: a button per entry, named after it, under "Palette/".
// Returns the first button (the focus ring starts there).
engine::Object& buildEditorPalette(engine::Scene& s, engine::Object& root, editor::EditorController& controller);

// The piece panel down the right side ("Piece/"): the selected piece's caption, previous / next /
// delete, a row per parameter ("Piece/Params/<CAPTION>/Slider") and the item sliders.
void buildEditorPiecePanel(engine::Scene& s, engine::Object& root, editor::EditorController& controller);

}  // namespace game
