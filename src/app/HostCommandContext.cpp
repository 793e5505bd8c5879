#include "app/HostCommandContext.h"

#include "engine/host/Host.h"

namespace app {

engine::Engine& HostCommandContext::engine() { return host_.engine(); }

bool HostCommandContext::runFrames(long frames) { return host_.runFrames(frames); }

bool HostCommandContext::runSeconds(double seconds) { return host_.runSeconds(seconds); }

bool HostCommandContext::screenshot(const std::string& path, std::string& error) {
    return host_.screenshot(path, error);
}

}  // namespace app
