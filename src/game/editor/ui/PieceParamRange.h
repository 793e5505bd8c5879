// PieceParamRange: how the editor shows and steps each piece parameter: its caption, units,
// slider range and the step of one [ or ] press.
#pragma once

#include "game/editor/CourseDraft.h"

#include <array>
#include <string>

namespace game::editor {

struct PieceParamRange {
    PieceParam param;
    const char* caption;  // "LENGTH"
    const char* units;    // "m", "deg"
    float min;
    float max;
    float step;
};

// Every parameter in the order the editor lists them. The sliders reach past what some pieces
// take (a gap's length, a tight radius), so a refused value shows the course format's reason.
inline constexpr std::array<PieceParamRange, 10> kPieceParamRanges{{
    {PieceParam::Length, "LENGTH", "m", 4.0f, 400.0f, 2.0f},
    {PieceParam::Radius, "RADIUS", "m", 4.0f, 400.0f, 2.0f},
    {PieceParam::Angle, "ANGLE", "deg", 1.0f, 360.0f, 5.0f},
    {PieceParam::Direction, "TURN", "", -1.0f, 1.0f, 2.0f},
    {PieceParam::Rise, "RISE", "m", -30.0f, 30.0f, 0.5f},
    {PieceParam::Drop, "DROP", "m", -20.0f, 40.0f, 0.5f},
    {PieceParam::Pitch, "SLOPE", "deg", -30.0f, 30.0f, 1.0f},
    {PieceParam::Bank, "BANK", "deg", -45.0f, 45.0f, 1.0f},
    {PieceParam::Width, "WIDTH", "m", 4.0f, 40.0f, 0.5f},
    {PieceParam::Transition, "BLEND", "m", 0.0f, 60.0f, 1.0f},
}};

// "60 m", "12 deg", "left" / "right" for a turn's direction.
std::string paramValueText(const PieceParamRange& range, float value);

}  // namespace game::editor
