#include "game/editor/ui/PieceParamRange.h"

#include <fmt/format.h>

#include <cmath>

namespace game::editor {

std::string paramValueText(const PieceParamRange& range, float value) {
    if (range.param == PieceParam::Direction) {
        return value < 0.0f ? "right" : "left";
    }
    // Whole numbers show without a fraction; a half step keeps one digit.
    const bool whole = std::abs(value - std::round(value)) < 0.05f;
    return whole ? fmt::format("{:.0f} {}", value, range.units) : fmt::format("{:.1f} {}", value, range.units);
}

}  // namespace game::editor
