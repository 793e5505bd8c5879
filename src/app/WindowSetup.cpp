#include "app/WindowSetup.h"

#include <array>
#include <string_view>
#include <utility>

namespace app {
namespace {

// The value the command line names, or `fallback` (the stored choice) when it names none.
template <typename T, std::size_t N>
T named(const std::string& name, const std::array<std::pair<std::string_view, T>, N>& table, T fallback) {
    for (const auto& entry : table) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return fallback;
}

constexpr std::array<std::pair<std::string_view, engine::WindowMode>, 3> kModes{{
    {"windowed", engine::WindowMode::Windowed},
    {"fullscreen", engine::WindowMode::Fullscreen},
    {"borderless", engine::WindowMode::Borderless},
}};
constexpr std::array<std::pair<std::string_view, engine::RenderQuality>, 3> kQualities{{
    {"auto", engine::RenderQuality::Auto},
    {"low", engine::RenderQuality::Low},
    {"high", engine::RenderQuality::High},
}};

}  // namespace

engine::WindowOptions windowOptionsFor(const Options& options, const game::DisplaySettings& stored) {
    engine::WindowOptions window;
    const bool sized = options.windowWidth > 0 && options.windowHeight > 0;
    window.width = sized ? options.windowWidth : stored.windowWidth;
    window.height = sized ? options.windowHeight : stored.windowHeight;
    window.mode = named(options.display, kModes, stored.mode);
    window.vsync = options.vsync.empty() ? stored.vsync : options.vsync == "on";
    window.frameCap = options.frameCap >= 0 ? options.frameCap : stored.frameCap;
    window.showFrameRate = stored.showFrameRate;
    window.quality = named(options.quality, kQualities, stored.quality);
    window.uiScale = static_cast<float>(options.uiScale > 0 ? options.uiScale : stored.uiScale) / 100.0f;
    // A script drives the run by frames: pausing it because another window took the focus
    // would freeze its countdown (a second window on the same display does exactly that).
    window.pauseOnFocusLoss = options.script.empty();
    return window;
}

bool remembersWindowSize(const Options& options) {
    return options.windowWidth <= 0 && options.script.empty() && options.screenshot.empty();
}

}  // namespace app
