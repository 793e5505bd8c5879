// RandomIndex: the uniform draw the run uses to pick among equal choices (voices, car paints).
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>
#include <random>

namespace game {

// The random draws of one run, from a generator seeded when the run's scene makes its first
// draw. A replay names the seed the next run starts with, so its paint and voice come out as
// they did; otherwise each run gets a fresh seed. Reached through engine.system<RunRandom>().
class RunRandom : public engine::EngineSystem {
public:
    explicit RunRandom(engine::Engine& engine) : engine_(engine) {}

    // The run started by the next scene change draws from `seed`.
    void seedNextRun(std::uint32_t seed) { nextSeed_ = seed; }
    // The seed of the running scene's run (made now when the scene has drawn nothing yet).
    std::uint32_t seed();
    // A uniform draw from 0 .. count - 1; 0 when count is 1 or less.
    int pick(int count);

private:
    void beginRunIfNew();

    engine::Engine& engine_;
    std::optional<std::uint32_t> nextSeed_;
    int runLoad_ = -1;  // the scene load whose run the generator belongs to
    std::uint32_t seed_ = 0;
    std::mt19937 generator_;
};

// A uniform draw from 0 .. count - 1 of the running run; 0 when count is 0 or less.
int randomIndex(engine::Engine& engine, int count);

}  // namespace game
