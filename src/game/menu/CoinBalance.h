// CoinBalance: the coin arithmetic the menu's payments share.
#pragma once

#include <cstdint>
#include <limits>

namespace game {

// balance + amount, held inside the stored integer's range: a hand-edited or huge balance must
// never wrap round to a negative one when a reward is paid.
inline std::int32_t addCoins(std::int32_t balance, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace game
