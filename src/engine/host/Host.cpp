/*
 * Repeats the subclass's runFrame(), stopping at the first false.
 */
#include "engine/host/Host.h"

#include <cmath>

namespace engine {

bool Host::runFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
        if (!runFrame()) {
            return false;
        }
    }
    return true;
}

bool Host::runSeconds(double seconds) {
    const double dt = frameTime();
    // Part frames round up: 0.25 s at 0.1 s runs 3; 1e-9 absorbs rounding error.
    const long frames = dt > 0.0 ? static_cast<long>(std::ceil(seconds / dt - 1e-9)) : 0;
    return runFrames(frames);
}

}  // namespace engine
