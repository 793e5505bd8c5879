/*
 * Drives the car from the recorded inputs and settles on one verdict about whether the run came
 * out as recorded. feed runs before a physics step, finishedAt when a step crosses the finish.
 * Both stop checking once the verdict has left Playing, so the first finding they reach stands.
 */
#include "game/replay/ReplayPlayback.h"

#include <fmt/format.h>

#include <cstring>

namespace game {
namespace {

// Compares bits rather than values, so 0.0 and -0.0 differ, and a NaN matches a NaN of the same
// bits.
bool sameBits(const PoseSample& a, const PoseSample& b) {
    const float x[7] = {a.position.x, a.position.y, a.position.z, a.rotation.w, a.rotation.x, a.rotation.y, a.rotation.z};
    const float y[7] = {b.position.x, b.position.y, b.position.z, b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z};
    return std::memcmp(x, y, sizeof(x)) == 0;
}

}  // namespace

void ReplayPlayback::feed(int step, const PoseSample& pose, vehicle::DriveInputs& in) {
    // The inputs are set before the verdict is looked at, so the car keeps its recorded controls
    // even after a divergence.
    const auto at = static_cast<std::size_t>(step);
    in = at < replay_.inputs.size() ? replay_.inputs[at] : vehicle::DriveInputs{};
    if (over()) {
        return;
    }
    // With poseEvery at 10, step 30 is checked against poses[3], and steps 31 to 39 pass
    // unchecked.
    if (step % replay_.poseEvery == 0) {
        const auto k = static_cast<std::size_t>(step / replay_.poseEvery);
        if (k < replay_.poses.size() && !sameBits(pose, replay_.poses[k])) {
            const PoseSample& want = replay_.poses[k];
            diverge(fmt::format("before step {} the car stood at ({:.4f}, {:.4f}, {:.4f}), the recording has "
                                "({:.4f}, {:.4f}, {:.4f})",
                                step, pose.position.x, pose.position.y, pose.position.z, want.position.x,
                                want.position.y, want.position.z));
            return;
        }
    }
    // The first step without an input: 500 inputs cover steps 0 to 499, so this holds at step 500.
    if (at == replay_.inputs.size()) {
        if (replay_.finished()) {
            diverge(fmt::format("the recording ends after step {} without the finish it recorded at step {}", step - 1,
                                replay_.finishStep));
        } else {
            verdict_ = PlaybackVerdict::Reproduced;
            message_ = fmt::format("reproduced {} steps of an unfinished run", step);
        }
    }
}

void ReplayPlayback::finishedAt(int step) {
    if (over()) {
        return;
    }
    // A negative finishStep marks an unfinished run, so crossing the finish at all is then a
    // divergence.
    if (step != replay_.finishStep) {
        diverge(replay_.finishStep < 0
                    ? fmt::format("the car crossed the finish at step {} in a run recorded as unfinished", step)
                    : fmt::format("the car crossed the finish at step {}, the recording at step {}", step,
                                  replay_.finishStep));
        return;
    }
    verdict_ = PlaybackVerdict::Reproduced;
    message_ = fmt::format("reproduced the finish at step {} ({:.2f} s) and {} poses", step, replay_.finishTime(),
                           replay_.poses.size());
}

void ReplayPlayback::refuse(std::string why) {
    verdict_ = PlaybackVerdict::Refused;
    message_ = std::move(why);
}

void ReplayPlayback::diverge(std::string why) {
    verdict_ = PlaybackVerdict::Diverged;
    message_ = std::move(why);
}

}  // namespace game
