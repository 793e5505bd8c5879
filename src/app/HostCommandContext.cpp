#include "app/HostCommandContext.h"

#include "engine/host/Host.h"

#include <chrono>

namespace app {

engine::Engine& HostCommandContext::engine() { return host_.engine(); }

bool HostCommandContext::runFrames(long frames) { return host_.runFrames(frames); }

bool HostCommandContext::runSeconds(double seconds) {
    if (host_.headless()) {
        // Game time: frames of the fixed frame time, as fast as they go, the same on every machine.
        return host_.runSeconds(seconds);
    }
    // A window's frames last what they last: counting them from the last one's length would let
    // one slow frame (a level loading) stretch the wait many times over.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        if (!host_.runFrame()) {
            return false;
        }
    }
    return true;
}

bool HostCommandContext::screenshot(const std::string& path, std::string& error) {
    return host_.screenshot(path, error);
}

}  // namespace app
