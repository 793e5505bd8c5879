#include "app/WindowSetup.h"

namespace app {
namespace {

engine::WindowMode modeNamed(const std::string& name, engine::WindowMode fallback) {
    if (name == "windowed") {
        return engine::WindowMode::Windowed;
    }
    if (name == "fullscreen") {
        return engine::WindowMode::Fullscreen;
    }
    if (name == "borderless") {
        return engine::WindowMode::Borderless;
    }
    return fallback;
}

engine::RenderQuality qualityNamed(const std::string& name, engine::RenderQuality fallback) {
    if (name == "auto") {
        return engine::RenderQuality::Auto;
    }
    if (name == "low") {
        return engine::RenderQuality::Low;
    }
    if (name == "high") {
        return engine::RenderQuality::High;
    }
    return fallback;
}

}  // namespace

engine::WindowOptions windowOptionsFor(const Options& options, const game::DisplaySettings& stored) {
    engine::WindowOptions window;
    const bool sized = options.windowWidth > 0 && options.windowHeight > 0;
    window.width = sized ? options.windowWidth : stored.windowWidth;
    window.height = sized ? options.windowHeight : stored.windowHeight;
    window.mode = modeNamed(options.display, stored.mode);
    window.vsync = options.vsync.empty() ? stored.vsync : options.vsync == "on";
    window.frameCap = options.frameCap >= 0 ? options.frameCap : stored.frameCap;
    window.showFrameRate = stored.showFrameRate;
    window.quality = qualityNamed(options.quality, stored.quality);
    // A script drives the run by frames: pausing it because another window took the focus
    // would freeze its countdown (a second window on the same display does exactly that).
    window.pauseOnFocusLoss = options.script.empty();
    return window;
}

bool remembersWindowSize(const Options& options) {
    return options.windowWidth <= 0 && options.script.empty() && options.screenshot.empty();
}

}  // namespace app
