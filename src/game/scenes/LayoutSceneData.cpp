/*
 * Turns the "controls" section of the game's JSON into checked ranges for the two kinds of slider.
 * The result starts out holding the built-in ranges, and each setting replaces its own only after
 * passing every check, so a bad opacity does not cost a good size.
 */
#include "game/scenes/LayoutSceneData.h"

#include "engine/core/Log.h"

#include <cmath>
#include <optional>

namespace game {
namespace {

// Accepts integers and fractions but not strings or booleans, and leaves `out` untouched on
// failure. `object` must be a JSON object, which both the caller's check and the order of its
// conditions ensure.
bool number(const nlohmann::json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return false;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// `ceiling`: the highest value the setting may name at all (1 for an opacity), or none.
void readRange(const nlohmann::json& section, const char* key, std::optional<float> ceiling, bool minAboveZero,
               LayoutSliderRange& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        engine::Log::warn("data", "game.json controls.{} is missing; using the built-in slider", key);
        return;
    }
    float min = 0.0f;
    float max = 0.0f;
    float value = 0.0f;
    if (!it->is_object() || !number(*it, "min", min) || !number(*it, "max", max) || !number(*it, "value", value)) {
        engine::Log::error("data", "game.json controls.{} must hold the numbers min, max and value; using the "
                                   "built-in slider", key);
        return;
    }
    const bool lowOk = minAboveZero ? min > 0.0f : min >= 0.0f;
    // With a ceiling of 1, an opacity of min 0.2, max 1.2 is refused; a size may go above 1 but
    // its min may not be 0.
    if (!lowOk || max <= min || (ceiling && max > *ceiling) || value < min || value > max) {
        engine::Log::error("data", "game.json controls.{}: min {} max {} value {} must satisfy {} min < max{}, "
                                   "min <= value <= max; using the built-in slider",
                           key, min, max, value, minAboveZero ? "0 <" : "0 <=",
                           ceiling ? fmt::format(" <= {}", *ceiling) : std::string());
        return;
    }
    // The only write to `out`: a range is taken whole or not at all.
    out = {min, max, value};
}

}  // namespace

LayoutSceneData readLayoutSceneData(const nlohmann::json& section) {
    LayoutSceneData data;
    if (!section.is_object()) {
        engine::Log::error("data", "game.json controls must be an object; using the built-in sliders");
        return data;
    }
    readRange(section, "opacity", 1.0f, false, data.opacity);
    readRange(section, "size", std::nullopt, true, data.size);
    return data;
}

}  // namespace game
