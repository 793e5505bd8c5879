// PassClock: what each pass of a frame costs the process in CPU time, for the drive benchmark. While
// a clock is set the renderer waits for the driver after every pass (glFinish), so passes that
// would overlap run one after another and the frame gets slower: never set in the game.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

enum class Pass { Shadow, Opaque, Sky, SeeThrough, Stretch, Ui };
constexpr std::size_t kPassCount = 6;

class PassClock {
public:
    // Waits for the driver and starts timing the frame's first pass.
    void start();
    // Waits for the driver and adds the CPU time since the last start or lap to `pass`.
    void lap(Pass pass);
    // Milliseconds of CPU summed over every frame timed, and the frames timed (counted at the UI lap).
    double total(Pass pass) const { return totals_[static_cast<std::size_t>(pass)]; }
    int frames() const { return frames_; }
    static const char* name(Pass pass);

private:
    std::array<double, kPassCount> totals_{};
    double last_ = 0.0;
    int frames_ = 0;
};

}  // namespace engine
