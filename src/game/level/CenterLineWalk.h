// CenterLineWalk: a course path's pitch, curvature and road flag at distances that only grow, as
// CoursePath::at gives them, for planners that look far ahead every physics step.
#pragma once

#include "game/course/CoursePath.h"

#include <cstddef>
#include <vector>

namespace game {

// What a planner reads of the center-line at one distance.
struct CenterShape {
    float pitch = 0.0f;      // degrees, + climbing
    float curvature = 0.0f;  // 1/m, + turning left
    bool road = true;        // false over a jump gap
};

// CoursePath::at searches the samples and builds the point's frame on every call; this walk
// carries its place on to the next, larger distance and blends only what a planner reads. The
// figures are the ones CoursePath::at gives, bit for bit. Each distance asked for must be at
// least the one before (asserted); the path must outlive the walk.
class CenterLineWalk {
public:
    explicit CenterLineWalk(const CoursePath& path) : samples_(path.samples()) {}

    CenterShape at(float distance);

private:
    const std::vector<CenterSample>& samples_;
    std::size_t hi_ = 1;  // the first sample at or past the last distance asked for
    float last_ = 0.0f;
    bool started_ = false;
};

}  // namespace game
