// Replay: one run as its start and the inputs of each physics step, with pose samples to check it by.
#pragma once

#include "vehicle/DriveInputs.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Where the car was before the physics step `step` (the step's inputs not yet applied).
struct PoseSample {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a run starts from: with the same start and the same inputs at each step the run is the same.
struct ReplayStart {
    int level = 0;                    // 1..10
    int car = 0;                      // 1..10
    std::uint32_t seed = 0;           // the run's random draws (car 1's paint, the countdown voice)
    std::uint64_t courseDigest = 0;   // of the course file's bytes
    std::uint64_t carDigest = 0;      // of the car's tuning as it drove (garage included)
    std::string gameVersion;
    // Restarted at a checkpoint: the car began at the checkpoint with the clock an earlier run left,
    // which a replay cannot set up; such a run is kept as the last, never as the best, nor played.
    bool fromCheckpoint = false;
};

struct Replay {
    ReplayStart start;
    // Steps are counted from the car's first physics step in the scene.
    std::int32_t clockStartStep = -1;  // first step with the level's clock running, -1 never
    std::int32_t finishStep = -1;      // the step whose physics crossed the finish, -1 unfinished
    std::uint16_t poseEvery = 25;      // a pose sample before every poseEvery-th step
    std::vector<vehicle::DriveInputs> inputs;  // one per step
    std::vector<PoseSample> poses;             // poses[k] is before step k * poseEvery

    bool finished() const { return finishStep >= 0 && clockStartStep >= 0; }
    // Seconds from the clock's start to the finish, in physics steps of `fixedStep` s.
    float finishTime(float fixedStep = 0.02f) const {
        return finished() ? static_cast<float>(finishStep + 1 - clockStartStep) * fixedStep : 0.0f;
    }
};

}  // namespace game
