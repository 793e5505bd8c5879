#include "game/replay/GhostTrack.h"

#include "game/trial/GatePlane.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

GhostTrack::GhostTrack(const Replay& replay, std::optional<RunTimes> times)
    : poses_(replay.poses), times_(std::move(times)), car_(replay.start.car) {
    constexpr double kStep = engine::Time::kFixedStep;
    // Pose k is before step k * poseEvery; the clock counts from the start of its first step.
    firstSample_ = -static_cast<double>(replay.clockStartStep) * kStep;
    sampleSpacing_ = static_cast<double>(replay.poseEvery) * kStep;
    finish_ = times_ ? times_->finish : static_cast<double>(replay.finishTime(static_cast<float>(kStep)));
}

double GhostTrack::sampleTime(std::size_t k) const { return firstSample_ + static_cast<double>(k) * sampleSpacing_; }

PoseSample GhostTrack::poseAt(double t) const {
    if (poses_.empty()) {
        return {};
    }
    t = std::min(t, finish_);
    const double u = (t - firstSample_) / sampleSpacing_;
    if (u <= 0.0) {
        return poses_.front();
    }
    const std::size_t last = poses_.size() - 1;
    const auto k = static_cast<std::size_t>(std::floor(u));
    if (k >= last) {
        if (last == 0) {
            return poses_.back();
        }
        // The last sample lies up to poseEvery steps before the finish: go on at the speed the two
        // last samples show, so the ghost reaches the line rather than stopping short of it.
        const PoseSample& a = poses_[last - 1];
        const PoseSample& b = poses_[last];
        const auto beyond = static_cast<float>(u - static_cast<double>(last));
        return {b.position + (b.position - a.position) * beyond, b.rotation};
    }
    const PoseSample& a = poses_[k];
    const PoseSample& b = poses_[k + 1];
    const auto f = static_cast<float>(u - static_cast<double>(k));
    return {glm::mix(a.position, b.position, f), glm::slerp(a.rotation, b.rotation, f)};
}

float GhostTrack::opacityAt(double t) const {
    if (t <= finish_) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(1.0 - (t - finish_) / kFadeSeconds, 0.0, 1.0));
}

std::optional<double> GhostTrack::gateTime(int gateIndex, const trial::GatePlane& gate) const {
    if (times_) {
        for (std::size_t i = 0; i < times_->gates.size(); ++i) {
            if (times_->gates[i] == gateIndex) {
                return times_->splits[i];
            }
        }
        return std::nullopt;  // the kept run did not take this checkpoint
    }
    for (std::size_t k = 0; k + 1 < poses_.size(); ++k) {
        if (const std::optional<float> f = gate.crossing(poses_[k].position, poses_[k + 1].position)) {
            const double t = sampleTime(k) + static_cast<double>(*f) * sampleSpacing_;
            if (t >= 0.0 && t <= finish_) {
                return t;
            }
        }
    }
    return std::nullopt;
}

}  // namespace game
