/*
 * Derives a level's medal times from the author time and ranks runs against them, comparing in
 * whole hundredths so that float rounding cannot cost a medal.
 */
#include "game/trial/Medals.h"

#include <algorithm>
#include <cmath>

namespace game::trial {
namespace {

// Hundredths, as the clock shows them: a run that reads 30.00 meets a 30.00 medal.
long long hundredths(double t) { return std::llround(t * 100.0); }

// Rounds up to a hundredth: 27.123 gives 27.13. The small slack absorbs binary error, as 1.1 * 100
// lands just above 110 and would otherwise become 1.11.
double roundedUp(double t) { return std::ceil(t * 100.0 - 1.0e-6) / 100.0; }

}  // namespace

// Bronze comes first because each time caps the next. Author 30.00 with limit 35 gives bronze
// 35.00 (not 42.00), silver 35.00 (not 36.00) and gold 32.40.
MedalTimes medalsFromAuthor(double author, double timeLimit) {
    MedalTimes m;
    m.author = static_cast<float>(roundedUp(author));
    m.bronze = static_cast<float>(std::min(roundedUp(author * kBronzeFactor), timeLimit));
    m.silver = std::min(static_cast<float>(roundedUp(author * kSilverFactor)), m.bronze);
    m.gold = std::min(static_cast<float>(roundedUp(author * kGoldFactor)), m.silver);
    return m;
}

Medal medalFor(const MedalTimes& times, double runTime) {
    const long long run = hundredths(runTime);
    // Best first, so the first time met wins. None is left out, which keeps the dereference valid.
    for (Medal m : {Medal::Author, Medal::Gold, Medal::Silver, Medal::Bronze}) {
        if (run <= hundredths(*medalTime(times, m))) {
            return m;
        }
    }
    return Medal::None;
}

std::optional<double> medalTime(const MedalTimes& times, Medal medal) {
    switch (medal) {
        case Medal::Author:
            return times.author;
        case Medal::Gold:
            return times.gold;
        case Medal::Silver:
            return times.silver;
        case Medal::Bronze:
            return times.bronze;
        case Medal::None:
            break;
    }
    return std::nullopt;
}

std::optional<Medal> nextMedal(Medal held) {
    if (held == Medal::Author) {
        return std::nullopt;
    }
    // Relies on the medals being numbered without gaps.
    return static_cast<Medal>(static_cast<int>(held) + 1);
}

std::string_view medalName(Medal medal) {
    switch (medal) {
        case Medal::Bronze:
            return "bronze";
        case Medal::Silver:
            return "silver";
        case Medal::Gold:
            return "gold";
        case Medal::Author:
            return "author";
        case Medal::None:
            break;
    }
    return "none";
}

}  // namespace game::trial
