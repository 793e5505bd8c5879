/*
 * Charges the process's CPU time to passes: a lap adds the time since the previous mark and sets
 * the mark for the next, so start comes first and the laps follow in drawing order.
 */
#include "engine/render/PassClock.h"

#include <epoxy/gl.h>

#include <ctime>

namespace engine {

namespace {

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void PassClock::start() {
    glFinish();
    last_ = processCpuMs();
}

void PassClock::lap(Pass pass) {
    glFinish();  // a software rasteriser's threads count in the process's CPU time once done
    const double now = processCpuMs();
    totals_[static_cast<std::size_t>(pass)] += now - last_;
    last_ = now;
    // A frame without a UI lap still adds to the totals but is not counted.
    if (pass == Pass::Ui) {
        ++frames_;
    }
}

const char* PassClock::name(Pass pass) {
    switch (pass) {
    case Pass::Shadow: return "shadow";
    case Pass::Opaque: return "opaque";
    case Pass::Sky: return "sky";
    case Pass::SeeThrough: return "see_through";
    case Pass::Stretch: return "stretch";
    case Pass::Ui: return "ui";
    }
    return "?";
}

}  // namespace engine
