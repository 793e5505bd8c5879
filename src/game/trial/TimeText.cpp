/*
 * Formats times from whole hundredths, rounding once before splitting into digits.
 */
#include "game/trial/TimeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game::trial {

std::string runTimeText(double seconds) {
    const long long cs = std::llround(std::max(seconds, 0.0) * 100.0);
    return fmt::format("{:02d}:{:02d}.{:02d}", cs / 6000, (cs / 100) % 60, cs % 100);
}

std::string splitText(double difference) {
    const long long cs = std::llround(difference * 100.0);
    if (cs == 0) {
        return "0.00";
    }
    // The sign is written separately because -42 / 100 is 0, which would lose the minus of
    // "-0.42".
    const long long a = std::llabs(cs);
    return fmt::format("{}{}.{:02d}", cs < 0 ? "-" : "+", a / 100, a % 100);
}

}  // namespace game::trial
