// Medals: which medal a run time earns from a level's medal times, and how those follow from the author time.
#pragma once

#include "game/course/CourseDesc.h"

#include <optional>
#include <string_view>

namespace game::trial {

// In order of worth; the number is what the profile stores.
enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3, Author = 4 };

// How far each medal may be behind the author time (gold 8 %, silver 20 %, bronze 40 %): close
// enough to the autopilot's line that gold asks for a clean run, bronze for any finish worth the name.
inline constexpr double kGoldFactor = 1.08;
inline constexpr double kSilverFactor = 1.20;
inline constexpr double kBronzeFactor = 1.40;

// The medal times of an author time; bronze is held to the time limit (a medal must be reachable
// before the clock runs out), and silver and gold to bronze.
MedalTimes medalsFromAuthor(double author, double timeLimit);

// The best medal whose time the run met (a time equal to a medal's, at the hundredth, earns it).
Medal medalFor(const MedalTimes& times, double runTime);
// The time of `medal` in `times`; nothing for Medal::None.
std::optional<double> medalTime(const MedalTimes& times, Medal medal);
// The next medal up from `held`, nothing once the author medal is held.
std::optional<Medal> nextMedal(Medal held);

std::string_view medalName(Medal medal);  // "none", "bronze", "silver", "gold", "author"

}  // namespace game::trial
