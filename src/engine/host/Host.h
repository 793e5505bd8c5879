// Host: the main loop around the engine; the window host and the headless host implement it.
#pragma once

#include <string>

namespace engine {

class Engine;

class Host {
public:
    explicit Host(Engine& engine) : engine_(engine) {}
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs one frame; false once the game has asked to quit (or the window was closed).
    virtual bool runFrame() = 0;
    // The length of a frame as the game sees it, s (fixed for the headless host).
    virtual double frameTime() const = 0;
    // Writes a PNG of what is drawn; false with `error` set where there is no picture.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual bool headless() const = 0;

    // Runs up to `frames` frames; false when the game quit on the way.
    bool runFrames(long frames);
    // Runs frames until `seconds` of real time at this host's frame time have passed.
    bool runSeconds(double seconds);

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace engine
