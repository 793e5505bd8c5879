// HeadlessHost: runs the engine with no window, at a fixed frame time, as fast as it can.
#pragma once

#include "engine/host/Host.h"

namespace engine {

class HeadlessHost : public Host {
public:
    // `fps`: frames per second of game-visible time (a frame lasts 1/fps s).
    explicit HeadlessHost(Engine& engine, double fps = 60.0);

    bool runFrame() override;
    double frameTime() const override { return frameTime_; }
    bool screenshot(const std::string& path, std::string& error) override;
    bool headless() const override { return true; }

private:
    double frameTime_;
};

}  // namespace engine
