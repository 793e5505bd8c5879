/*
 * Ties one random generator to the scene load count: the first draw or seed query after a load
 * reseeds it, and later draws in that scene continue the same sequence.
 */
#include "game/level/RandomIndex.h"

#include "engine/core/SceneManager.h"

namespace game {

void RunRandom::beginRunIfNew() {
    const int load = engine_.scenes().loadsDone();
    if (load == runLoad_) {
        return;
    }
    runLoad_ = load;
    seed_ = nextSeed_.value_or(std::random_device{}());
    // Used up here, so a named seed serves one run only.
    nextSeed_.reset();
    generator_.seed(seed_);
}

std::uint32_t RunRandom::seed() {
    beginRunIfNew();
    return seed_;
}

int RunRandom::pick(int count) {
    beginRunIfNew();
    if (count <= 1) {
        return 0;
    }
    std::uniform_int_distribution<int> draw(0, count - 1);
    return draw(generator_);
}

int randomIndex(engine::Engine& engine, int count) { return engine.system<RunRandom>().pick(count); }

}  // namespace game
