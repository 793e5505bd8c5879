// DailyRewardMarks: the mark on a daily-reward day card that says its reward has been claimed.
#pragma once

#include "engine/core/Fwd.h"

namespace game::ui {

// A green "CLAIMED" band over the coin and amount of `card` (child "Claimed"), built hidden;
// the reward panel shows it on the days of the current round already paid.
engine::Object& claimedMark(engine::Scene& s, engine::Object& card);

}  // namespace game::ui
