// GhostTrack: a kept run's pose samples as a timeline in run time, for drawing its ghost car.
#pragma once

#include "game/replay/Replay.h"
#include "game/replay/RunTimes.h"

#include <optional>
#include <vector>

namespace game::trial {
struct GatePlane;
}

namespace game {

// Run time is s from the run's "go" (its clock start), so the ghost's "go" is the player's.
class GhostTrack {
public:
    // The ghost fades out over this long after its finish, s.
    static constexpr double kFadeSeconds = 1.0;

    // `replay` must be finished with at least one pose sample (usable() says whether it is).
    // `times`: the run's clock as the trial took it (the record's time and splits), when kept.
    explicit GhostTrack(const Replay& replay, std::optional<RunTimes> times = std::nullopt);

    static bool usable(const Replay& replay) { return replay.finished() && !replay.poses.empty(); }

    // Where the ghost is at run time `t`: standing at its first sample before "go", between
    // samples interpolated (position linearly, rotation by slerp), held at its finish after it.
    PoseSample poseAt(double t) const;
    // 1 up to the finish, down to 0 over kFadeSeconds after it.
    float opacityAt(double t) const;
    // The ghost's run time at the finish: the trial's time when kept, else its finish step's.
    double finishTime() const { return finish_; }
    // The ghost's run time at checkpoint gate `gateIndex` (the course's order of "checkpoint"
    // objects) that lies at `gate`: its kept split there, else where its poses cross the gate.
    std::optional<double> gateTime(int gateIndex, const trial::GatePlane& gate) const;

    int car() const { return car_; }

private:
    // Run time of pose sample k.
    double sampleTime(std::size_t k) const;

    std::vector<PoseSample> poses_;
    double firstSample_ = 0.0;  // run time of pose 0 (negative: before "go")
    double sampleSpacing_ = 0.5;
    double finish_ = 0.0;
    std::optional<RunTimes> times_;
    int car_ = 1;
};

}  // namespace game
