// GhostTestSupport: a finished run of level 1 as this game keeps it, with the poses a test gives.
#pragma once

#include "game/replay/Replay.h"
#include "game/replay/RunDigests.h"

#include <vector>

namespace ghosttest {

// Car `car`'s run on level 1's course as it stands, clock from `clockStartStep`, finished at
// `finishStep`, a pose every 25 steps.
inline game::Replay keptRun(int car, int clockStartStep, int finishStep, std::vector<game::PoseSample> poses) {
    game::Replay r;
    r.start = {1, car, 9u, game::courseDigest(1), 0, game::kGameVersion, false};
    r.clockStartStep = clockStartStep;
    r.finishStep = finishStep;
    r.inputs.resize(static_cast<std::size_t>(finishStep + 1));
    r.poses = std::move(poses);
    return r;
}

}  // namespace ghosttest
