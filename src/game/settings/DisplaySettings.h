// DisplaySettings: the display, graphics and speed-unit choices stored in the profile, read with
// every bad value replaced by its default (and a log line saying which).
#pragma once

#include "engine/host/WindowHost.h"
#include "engine/render/RenderQuality.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

struct DisplaySettings {
    // The frame caps a player can choose; 0 is no cap.
    static constexpr std::array<int, 5> kFrameCaps{30, 60, 120, 144, 0};
    // The UI scales a player can choose, percent; 0 is auto (from the display's DPI).
    static constexpr std::array<int, 7> kUiScales{0, 75, 100, 125, 150, 175, 200};
    static constexpr int kMinWidth = 320;   // the smallest window --window accepts
    static constexpr int kMinHeight = 240;
    static constexpr int kMaxSide = 16384;  // beyond any display; a larger stored value is damage

    engine::WindowMode mode = engine::WindowMode::Windowed;
    int windowWidth = 1280;   // the windowed size last used, px
    int windowHeight = 720;
    bool vsync = true;
    int frameCap = 0;         // one of kFrameCaps; none by default: vsync paces the game, as it always did
    bool showFrameRate = false;
    engine::RenderQuality quality = engine::RenderQuality::Auto;
    bool speedInMph = false;  // the speedometer's unit (the HUD reads the key itself)
    int uiScale = 0;          // one of kUiScales

    bool operator==(const DisplaySettings&) const = default;

    // What the profile holds; values out of range or of another type give the default.
    static DisplaySettings stored();
    // Writes every field to the profile.
    void store() const;
    // Remembers the windowed size (ignored when it is out of range).
    static void storeWindowSize(int width, int height);
};

std::string_view windowModeName(engine::WindowMode mode);        // "WINDOWED", "FULLSCREEN", "BORDERLESS"
std::string_view qualityName(engine::RenderQuality quality);     // "AUTO", "LOW", "HIGH"
// The next choice in the order the Settings panel cycles them.
engine::WindowMode nextWindowMode(engine::WindowMode mode);
engine::RenderQuality nextQuality(engine::RenderQuality quality);
int nextFrameCap(int cap);
int nextUiScale(int percent);
std::string uiScaleName(int percent);  // "AUTO", "125 %"

}  // namespace game
