#include "game/level/RandomIndex.h"

#include <random>

namespace game {

int randomIndex(int count) {
    if (count <= 1) {
        return 0;
    }
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(generator);
}

}  // namespace game
