// DynamicRenderScale: the share of the picture's width and height the 3D view is drawn at,
// lowered when frames run over their budget and raised again slowly when they run under.
#pragma once

namespace engine {

class DynamicRenderScale {
public:
    struct Options {
        double budget = 1.0 / 60.0;  // s a frame may take
        float highest = 0.7f;        // the scale it starts at and never rises above
        float lowest = 0.5f;         // below this the picture stops reading well
        float stepDown = 0.05f;      // per drop: about a seventh fewer pixels at 0.7
        float stepUp = 0.025f;       // per rise: half a drop, so it does not swing
        int slowFramesToDrop = 3;    // over budget this many frames running
        int fastFramesToRise = 90;   // well under budget (three quarters) this many running
        int settleFrames = 4;        // frames not judged after a change, while it takes effect
    };

    DynamicRenderScale() : DynamicRenderScale(Options{}) {}
    explicit DynamicRenderScale(const Options& options);

    float scale() const { return scale_; }
    // The time one drawn frame took (s); true when the scale changed with it.
    bool addFrame(double seconds);

private:
    bool change(float to);

    Options options_;
    float scale_;
    int slowRun_ = 0;
    int fastRun_ = 0;
    int settle_ = 0;
};

}  // namespace engine
