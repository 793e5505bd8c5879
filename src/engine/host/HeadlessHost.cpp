/*
 * Hands the engine the same time step every frame and never waits between frames.
 */
#include "engine/host/HeadlessHost.h"

#include "engine/core/Engine.h"

namespace engine {

// An fps of zero or below falls back to 60.
HeadlessHost::HeadlessHost(Engine& engine, double fps) : Host(engine), frameTime_(fps > 0.0 ? 1.0 / fps : 1.0 / 60.0) {}

bool HeadlessHost::runFrame() {
    if (engine().app().quitRequested()) {
        return false;
    }
    engine().frame(frameTime_);
    // Asked again because the frame just run may have requested the quit.
    return !engine().app().quitRequested();
}

bool HeadlessHost::screenshot(const std::string& /*path*/, std::string& error) {
    error = "no picture in a headless run: start with a window (xvfb-run works) to take screenshots";
    return false;
}

}  // namespace engine
