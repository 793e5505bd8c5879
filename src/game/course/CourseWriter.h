// CourseWriter: writes a CourseDesc back as a course file in the format the loader reads.
#pragma once

#include "game/course/CourseDesc.h"

#include <nlohmann/json.hpp>

#include <string>

namespace game {

// The course as a course file's document: only fields that differ from the loader's defaults,
// keys in a stable (sorted) order, every item written on its own (repeats stay expanded).
nlohmann::json courseJson(const CourseDesc& course);

// Everything but the items: the settings, pieces, intro, ship, medals and marks.
nlohmann::json courseHeadJson(const CourseDesc& course);

// One piece as the file writes it (a curve's direction and angle, a gap's drop, its own fields only).
nlohmann::json pieceJson(const PieceDesc& piece, const CourseDesc& course);

// One read item as a single file entry: its own JSON with its expanded place and name, without
// the repeat fields.
nlohmann::json itemJson(const ItemDesc& item);

// The document as the file's text: two-space indent, a final newline.
std::string courseText(const nlohmann::json& document);

// The file's name of a piece type: "straight", "curve", ...
const char* pieceTypeName(PieceType type);

// A float as the shortest number that reads back as the same float (0.1, not 0.100000001).
double fileNumber(float value);

}  // namespace game
