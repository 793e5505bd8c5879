#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::beginFrame(double realDelta) {
    realDelta_ = std::clamp(realDelta, 0.0, kMaxFrameTime);
    gameDelta_ = realDelta_ * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    ++frameCount_;
    accumulator_ += gameDelta_;
    int steps = 0;
    // The small tolerance keeps 50 frames of 0.02 s from losing a step to rounding.
    while (accumulator_ + 1e-9 >= kFixedStep) {
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (accumulator_ < 0.0) {
        accumulator_ = 0.0;
    }
    return steps;
}

int Time::beginStepFrame() {
    realDelta_ = kFixedStep;
    gameDelta_ = kFixedStep;
    realTime_ += kFixedStep;
    gameTime_ += kFixedStep;
    ++frameCount_;
    return 1;
}

}  // namespace engine
