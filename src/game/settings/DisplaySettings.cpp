/*
 * Moves the display settings between the profile and a plain struct. Checking happens mainly on
 * reading: each value is tested on its own and replaced by the struct's default when it is bad, so
 * one damaged entry does not cost the others. The name and next functions serve buttons that step
 * through the choices.
 */
#include "game/settings/DisplaySettings.h"

#include "engine/core/Log.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {
namespace {

// Lies outside every range accepted below, so it can stand for "no integer could be read".
constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::min();

// The stored integer when `valid` accepts it; the default (with a log line) when it is there but
// damaged, quietly when it was never stored.
template <typename Valid>
std::int32_t readChecked(std::string_view key, std::int32_t fallback, Valid valid) {
    if (!ProfileStore::contains(key)) {
        return fallback;
    }
    const std::int32_t value = ProfileStore::readInt(key, kAbsent);
    if (value == kAbsent || !valid(value)) {
        engine::Log::warn("profile", "stored {} is not a valid setting; using {}", key, fallback);
        return fallback;
    }
    return value;
}

bool isFlag(std::int32_t v) { return v == 0 || v == 1; }

}  // namespace

DisplaySettings DisplaySettings::stored() {
    namespace K = ProfileKeys;
    DisplaySettings d;
    // The member initializers of `d` serve as the fallbacks. The range is checked before the cast,
    // so a number beyond the three modes never becomes a WindowMode.
    d.mode = static_cast<engine::WindowMode>(
        readChecked(K::kDisplayMode, static_cast<int>(d.mode), [](std::int32_t v) { return v >= 0 && v <= 2; }));
    // Width and height are checked separately, so a damaged width with a stored height of 1080
    // gives 1280 x 1080.
    d.windowWidth = readChecked(K::kWindowWidth, d.windowWidth, [](std::int32_t v) { return v >= kMinWidth && v <= kMaxSide; });
    d.windowHeight = readChecked(K::kWindowHeight, d.windowHeight, [](std::int32_t v) { return v >= kMinHeight && v <= kMaxSide; });
    d.vsync = readChecked(K::kVsync, d.vsync ? 1 : 0, isFlag) == 1;
    // Only the listed caps pass; a stored 90 falls back to the default of 0, no cap.
    d.frameCap = readChecked(K::kFrameCap, d.frameCap, [](std::int32_t v) {
        return std::find(kFrameCaps.begin(), kFrameCaps.end(), v) != kFrameCaps.end();
    });
    d.showFrameRate = readChecked(K::kShowFrameRate, d.showFrameRate ? 1 : 0, isFlag) == 1;
    d.quality = static_cast<engine::RenderQuality>(
        readChecked(K::kQuality, static_cast<int>(d.quality), [](std::int32_t v) { return v >= 0 && v <= 2; }));
    d.speedInMph = readChecked(K::kSpeedInMph, d.speedInMph ? 1 : 0, isFlag) == 1;
    d.uiScale = readChecked(K::kUiScale, d.uiScale, [](std::int32_t v) {
        return std::find(kUiScales.begin(), kUiScales.end(), v) != kUiScales.end();
    });
    return d;
}

void DisplaySettings::store() const {
    namespace K = ProfileKeys;
    ProfileStore::writeInt(K::kDisplayMode, static_cast<int>(mode));
    // An out-of-range size is skipped here while the other fields are still written, so the
    // profile keeps the size it had.
    storeWindowSize(windowWidth, windowHeight);
    ProfileStore::writeInt(K::kVsync, vsync ? 1 : 0);
    ProfileStore::writeInt(K::kFrameCap, frameCap);
    ProfileStore::writeInt(K::kShowFrameRate, showFrameRate ? 1 : 0);
    ProfileStore::writeInt(K::kQuality, static_cast<int>(quality));
    ProfileStore::writeInt(K::kSpeedInMph, speedInMph ? 1 : 0);
    ProfileStore::writeInt(K::kUiScale, uiScale);
}

void DisplaySettings::storeWindowSize(int width, int height) {
    // Both sides are stored or neither: 300 x 600 writes nothing, since 300 is below the smallest
    // width.
    if (width < kMinWidth || height < kMinHeight || width > kMaxSide || height > kMaxSide) {
        return;
    }
    ProfileStore::writeInt(ProfileKeys::kWindowWidth, width);
    ProfileStore::writeInt(ProfileKeys::kWindowHeight, height);
}

std::string_view windowModeName(engine::WindowMode mode) {
    switch (mode) {
        case engine::WindowMode::Fullscreen: return "FULLSCREEN";
        case engine::WindowMode::Borderless: return "BORDERLESS";
        // Takes in Windowed and any value without a case of its own.
        default: return "WINDOWED";
    }
}

std::string_view qualityName(engine::RenderQuality quality) {
    switch (quality) {
        case engine::RenderQuality::Low: return "LOW";
        case engine::RenderQuality::High: return "HIGH";
        default: return "AUTO";
    }
}

engine::WindowMode nextWindowMode(engine::WindowMode mode) {
    // Relies on the modes being numbered 0 to 2, so that 2 wraps to 0; a fourth mode would need
    // the 3 changed here and the range in stored() widened.
    return static_cast<engine::WindowMode>((static_cast<int>(mode) + 1) % 3);
}

engine::RenderQuality nextQuality(engine::RenderQuality quality) {
    return static_cast<engine::RenderQuality>((static_cast<int>(quality) + 1) % 3);
}

// The choice after `value` in `choices`, wrapping; the first for a value not among them.
template <std::size_t N>
int nextChoice(const std::array<int, N>& choices, int value) {
    const auto* it = std::find(choices.begin(), choices.end(), value);
    // The end test must come before the increment, which would otherwise step past the end for an
    // unknown value. For the frame caps, 144 gives 0, the last entry 0 wraps to 30, and an
    // unlisted 90 also gives 30.
    if (it == choices.end() || ++it == choices.end()) {
        return choices.front();
    }
    return *it;
}

int nextFrameCap(int cap) { return nextChoice(DisplaySettings::kFrameCaps, cap); }

int nextUiScale(int percent) { return nextChoice(DisplaySettings::kUiScales, percent); }

// Zero is the automatic scale and not a percentage, so it gets a word; 125 becomes "125 %".
std::string uiScaleName(int percent) { return percent == 0 ? "AUTO" : std::to_string(percent) + " %"; }

}  // namespace game
