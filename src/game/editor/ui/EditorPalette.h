// EditorPalette: what the editor's palette offers: pieces that go in at the selected piece, the
// finish line put at its end, and items placed along it, each with the lines of its small picture.
#pragma once

#include "game/course/CourseDesc.h"
#include "game/editor/CourseDraft.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game::editor {

// A picture is polylines in a unit square (0..1 both ways, y up): a piece from above (or from the
// side for the ones that climb), an item as a simple symbol.
using IconLine = std::vector<glm::vec2>;

struct PaletteEntry {
    std::string name;       // the button's object name ("Straight", "CurveLeft", "Coins", ...)
    std::string caption;    // under the picture ("STRAIGHT", "CURVE L", ...)
    enum class Kind { Piece, Item, Finish } kind = Kind::Piece;  // Finish: moves the finish line
    std::vector<IconLine> icon;
};

const std::vector<PaletteEntry>& paletteEntries();

// The piece a piece entry makes, fitted to the course (its road width).
std::optional<PieceDesc> palettePiece(const std::string& name, const CourseDesc& course);

// The items an item entry places from `at` m along the path, `offset` m right of the center-line
// (one entry, or the single coins of an arc); none for a name that is not an item entry.
std::vector<ItemPlacement> paletteItems(const std::string& name, float at, float offset);

}  // namespace game::editor
