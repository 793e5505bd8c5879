// DraftCheck: runs the course loader's own checks over a draft's document and sorts what they find.
#pragma once

#include "game/editor/CourseDraft.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game::editor {

// What the loader says of a document, split the way the editor acts on it: refusals make a
// piece or an item invalid in itself (a radius below the minimum, two gaps in a row, road that
// runs into itself, an unknown field); problems are what an unfinished course still lacks (no
// finish, a jump without its landing yet, an item off the road or past the end).
struct DraftCheck {
    std::vector<DraftProblem> refusals;
    std::vector<DraftProblem> problems;
    std::optional<CourseDesc> built;    // when there is neither
    std::optional<CourseDesc> preview;  // when there are no refusals
};

DraftCheck checkDraft(const nlohmann::json& document);

// One loader message ("draft.json: piece 3 (curve): field ...") as a problem at its place.
DraftProblem problemOf(const std::string& message);

}  // namespace game::editor
