// The parts of the window host's creation that run beside other start-up work: SDL's video on
// its own, the sound card on a worker thread, and the active scene's frames while the window is made.
#include "engine/host/WindowHost.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <chrono>
#include <string>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

bool WindowHost::startVideo() {
    if (videoStarted_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::error("render", "no window can be opened: {} (is there a display? DISPLAY='{}'; "
                   "under CI use xvfb-run, or run with --headless)", SDL_GetError(),
                   SDL_getenv("DISPLAY") != nullptr ? SDL_getenv("DISPLAY") : "");
        return false;
    }
    videoStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !options_.allowOffscreen) {
        // SDL falls back to an invisible surface when there is no display; a player would see nothing.
        Log::error("render", "no display to open a window on (SDL offers only its '{}' driver; DISPLAY='{}'); "
                   "under CI use xvfb-run, or run with --headless", driver,
                   SDL_getenv("DISPLAY") != nullptr ? SDL_getenv("DISPLAY") : "");
        quitVideo();
        return false;
    }
    return true;
}

void WindowHost::quitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // The last subsystem out also releases SDL's own helpers (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
    videoStarted_ = false;
}

void WindowHost::runCreationFrame() {
    if (!options_.framesWhileCreating || engine().activeScene() == nullptr || engine().app().quitRequested()) {
        return;
    }
    const auto now = Clock::now();
    const double real = lastFrame_ == Clock::time_point{} ? 0.0 : std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    engine().frame(real);
}

// The sound card is looked for on a worker thread while the GL context and the renderer are made
// (SDL's video is up by now, so the two threads never start SDL subsystems at the same time); the
// mixer plays silently until it is open, and falls back to silence (saying why) without one.
void WindowHost::openSound() {
    if (options_.sound) {
        engine().system<AudioMixer>().openSdlBackendInBackground();
        soundOpened_ = true;
    }
}

}  // namespace engine
