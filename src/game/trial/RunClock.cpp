/*
 * Derives run time from a count of fixed steps plus a starting offset, so it does not depend on
 * the frame rate. start() clears the splits, so carried ones must be added after it.
 */
#include "game/trial/RunClock.h"

#include <algorithm>

namespace game::trial {

void RunClock::start(double seconds) {
    running_ = true;
    offset_ = seconds;
    steps_ = 0;
    finish_.reset();
    splits_.clear();
}

void RunClock::countStep() {
    if (running()) {
        ++steps_;
    }
}

double RunClock::crossingTime(float fraction) const {
    const double f = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
    // With 5 steps counted and a fraction of 0.25, the crossing lies 4.25 steps after the offset.
    return offset_ + (static_cast<double>(std::max<std::int64_t>(steps_ - 1, 0)) + f) * kStep;
}

void RunClock::finish(double t) {
    if (!running()) {
        return;
    }
    finish_ = t;
    splits_.push_back(t);
}

double RunClock::elapsed() const {
    return finish_ ? *finish_ : offset_ + static_cast<double>(steps_) * kStep;
}

}  // namespace game::trial
