// RunClock: a run's time from "go", counted in the fixed steps the car drove, with gate crossings placed inside their step.
#pragma once

#include "engine/core/Time.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game::trial {

class RunClock {
public:
    // The engine's fixed step, s of game time.
    static constexpr double kStep = engine::Time::kFixedStep;

    // Starts counting at `seconds` (0 at "go"; the carried time when resuming at a checkpoint).
    void start(double seconds = 0.0);
    bool running() const { return running_ && !finish_; }

    // One fixed step is about to be driven.
    void countStep();
    // The gate was passed `fraction` (0..1) of the way through the last step counted: the time of
    // the crossing. The fraction keeps two runs apart that differ by less than one step.
    double crossingTime(float fraction) const;
    // A checkpoint (in the order passed) at time t.
    void addSplit(double t) { splits_.push_back(t); }
    // The finish at time t: the clock stops and the finish becomes the last split.
    void finish(double t);

    // Time at the end of the steps counted, or the finish time once there is one, s.
    double elapsed() const;
    std::optional<double> finishTime() const { return finish_; }
    const std::vector<double>& splits() const { return splits_; }

private:
    bool running_ = false;
    double offset_ = 0.0;
    std::int64_t steps_ = 0;
    std::optional<double> finish_;
    std::vector<double> splits_;
};

}  // namespace game::trial
