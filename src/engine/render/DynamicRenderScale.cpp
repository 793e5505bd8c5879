#include "engine/render/DynamicRenderScale.h"

#include <algorithm>

namespace engine {

DynamicRenderScale::DynamicRenderScale(const Options& options) : options_(options) {
    options_.lowest = std::clamp(options_.lowest, 0.25f, 1.0f);
    options_.highest = std::clamp(options_.highest, options_.lowest, 1.0f);
    scale_ = options_.highest;
}

bool DynamicRenderScale::addFrame(double seconds) {
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    if (seconds > options_.budget) {
        fastRun_ = 0;
        // A lone slow frame (a scene change, a stall elsewhere) is no reason to blur the view.
        if (++slowRun_ >= options_.slowFramesToDrop) {
            return change(scale_ - options_.stepDown);
        }
        return false;
    }
    slowRun_ = 0;
    if (seconds < options_.budget * 0.75) {
        if (++fastRun_ >= options_.fastFramesToRise) {
            return change(scale_ + options_.stepUp);
        }
    } else {
        fastRun_ = 0;  // near the budget: a rise would tip it over
    }
    return false;
}

bool DynamicRenderScale::change(float to) {
    slowRun_ = fastRun_ = 0;
    const float next = std::clamp(to, options_.lowest, options_.highest);
    if (next == scale_) {
        return false;
    }
    scale_ = next;
    settle_ = options_.settleFrames;
    return true;
}

}  // namespace engine
