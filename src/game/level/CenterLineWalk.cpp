/*
 * Blends a course's shape between neighbouring samples, keeping the upper sample's index from call
 * to call so that a whole walk passes over the samples just once. Distances outside the path take
 * the shape of the nearer end.
 */
#include "game/level/CenterLineWalk.h"

#include "engine/core/Assert.h"

#include <glm/glm.hpp>

namespace game {
namespace {

CenterShape shapeOf(const CenterSample& s) { return {s.pitch, s.curvature, s.road}; }

}  // namespace

CenterShape CenterLineWalk::at(float distance) {
    SKYRAMP_ASSERT(!started_ || distance >= last_, "a center-line walk only goes forward");
    started_ = true;
    last_ = distance;
    if (samples_.empty()) {
        return shapeOf(CenterSample{});
    }
    if (distance <= samples_.front().distance) {
        return shapeOf(samples_.front());
    }
    // This return also bounds the loop below: past it the last sample lies beyond `distance`, so
    // hi_ stays in range.
    if (distance >= samples_.back().distance) {
        return shapeOf(samples_.back());
    }
    // As CoursePath::indexAt: the first sample not before `distance`.
    while (samples_[hi_].distance < distance) {
        ++hi_;
    }
    const CenterSample& a = samples_[hi_ - 1];
    const CenterSample& b = samples_[hi_];
    const float span = b.distance - a.distance;
    // Samples that almost coincide use the first one's values rather than divide by nearly zero.
    // Between samples at 10 m and 14 m, a distance of 11 m gives t = 0.25.
    const float t = span > 1e-6f ? (distance - a.distance) / span : 0.0f;
    return {glm::mix(a.pitch, b.pitch, t), glm::mix(a.curvature, b.curvature, t), a.road && b.road};
}

}  // namespace game
