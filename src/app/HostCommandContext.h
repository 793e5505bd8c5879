// HostCommandContext: the console's commands run against a host's loop and end the session on quit.
#pragma once

#include "engine/core/CommandContext.h"

namespace engine {
class Host;
}

namespace app {

class HostCommandContext final : public engine::CommandContext {
public:
    explicit HostCommandContext(engine::Host& host) : host_(host) {}

    engine::Engine& engine() override;
    bool runFrames(long frames) override;
    // Headless: frames worth `seconds` of game time at the host's frame time. In a window: frames
    // until `seconds` of wall time have passed.
    bool runSeconds(double seconds) override;
    bool screenshot(const std::string& path, std::string& error) override;
    void endSession() override { sessionEnded_ = true; }

    bool sessionEnded() const { return sessionEnded_; }

private:
    engine::Host& host_;
    bool sessionEnded_ = false;
};

}  // namespace app
