// CommandContext: what a console command runs against, the engine and the loop that plays its frames.
#pragma once

#include <string>

namespace engine {

class Engine;

// The app's console implements this around its host, so commands registered by the game can play
// frames without knowing whether a window or the headless loop runs them.
class CommandContext {
public:
    virtual ~CommandContext() = default;

    virtual Engine& engine() = 0;
    // Runs up to `frames` frames; false when the game quit on the way.
    virtual bool runFrames(long frames) = 0;
    // Runs frames until `seconds` of real time at the loop's frame time have passed.
    virtual bool runSeconds(double seconds) = 0;
    // Writes a PNG of what is drawn; false with `error` set where there is no picture.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    // Ends the console session after the current command (quit, or the game closed).
    virtual void endSession() = 0;
};

}  // namespace engine
