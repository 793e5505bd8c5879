/*
 * Turns the "garage" section of the game data into a GarageSettings. The result starts out
 * complete with built-in values, and each reader overwrites its own member only after the JSON has
 * passed its checks, so one bad setting leaves the others alone. How much a bad entry costs
 * differs: a color list or a slider range is taken or dropped whole, while spec bars are judged
 * car by car and upgrade steps one by one.
 */
#include "game/settings/GarageSettings.h"

#include "engine/core/Log.h"
#include "game/garage/GarageTables.h"
#include "game/settings/GameSettings.h"

#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

// One color as four whole bytes [r, g, b, a].
bool readColor(const nlohmann::json& v, glm::vec4& out) {
    // The size is settled before the loop indexes `v`, because reading past the end of a const
    // JSON array is undefined.
    if (!v.is_array() || v.size() != 4) {
        return false;
    }
    int b[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // The type is tested first, since get<int>() throws on a string. A byte written as 255.0
        // counts as a floating-point number and is refused.
        if (!v[i].is_number_integer() || v[i].get<int>() < 0 || v[i].get<int>() > 255) {
            return false;
        }
        b[i] = v[i].get<int>();
    }
    out = colorFromBytes(b[0], b[1], b[2], b[3]);
    return true;
}

void readColors(const nlohmann::json& section, const char* key, std::array<glm::vec4, 10>& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        engine::Log::warn("data", "game.json garage.{} is missing; using the built-in colors", key);
        return;
    }
    if (!it->is_array() || it->size() != out.size()) {
        engine::Log::error("data", "game.json garage.{} must list 10 colors; using the built-in colors", key);
        return;
    }
    // The colors gather in a local array, so a bad entry at index 7 leaves all ten of `out`
    // built-in instead of mixing seven new paints with three old ones.
    std::array<glm::vec4, 10> colors{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!readColor((*it)[i], colors[i])) {
            engine::Log::error("data", "game.json garage.{}[{}] must be four bytes [r, g, b, a]; using the built-in colors",
                               key, i);
            return;
        }
    }
    out = colors;
}

// Leaves `out` untouched when it returns false; whole numbers are accepted as well as fractions.
bool readNumber(const nlohmann::json& object, const char* key, float& out) {
    auto it = object.find(key);
    // Compared as a double: one past a float's range (1e300) would not convert.
    if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
        std::abs(it->get<double>()) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

// An absent range keeps the built-in one without a log line, unlike an absent color list, which
// warns.
void readRange(const nlohmann::json& section, const char* key, SliderRange& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        return;
    }
    SliderRange r;
    // All three keys are required, so SliderRange's own defaults never stand in for one. The
    // limits are tested after conversion: a min of 1e-50 becomes 0.0f and is refused. A suspension
    // of 0.2 to 0.5 starting at 0.6 is refused too, and 0.15 to 0.45 stays.
    if (!it->is_object() || !readNumber(*it, "min", r.min) || !readNumber(*it, "max", r.max) ||
        !readNumber(*it, "start", r.start) || !(r.min > 0.0f) || !(r.min < r.max) || r.start < r.min || r.start > r.max) {
        engine::Log::error("data", "game.json garage.{} must be {{\"min\", \"max\", \"start\"}} with 0 < min <= start <= max, "
                                   "min < max; using the built-in range", key);
        return;
    }
    out = r;
}

void readSpecs(const nlohmann::json& section, std::array<CarSpecBars, 10>& out) {
    auto it = section.find("specs");
    if (it == section.end()) {
        engine::Log::warn("data", "game.json garage.specs is missing; every bar shows half");
        return;
    }
    if (!it->is_array() || it->size() != out.size()) {
        engine::Log::error("data", "game.json garage.specs must list 10 cars; every bar shows half");
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const nlohmann::json& car = (*it)[i];
        CarSpecBars bars;
        const bool ok = car.is_object() && readNumber(car, "top", bars.top) && readNumber(car, "handle", bars.handle) &&
                        readNumber(car, "accel", bars.accel) && readNumber(car, "grip", bars.grip);
        // `ok` must be part of the test: a car without "grip" still holds the default 0.5 there,
        // which would pass the range check.
        const bool inRange = ok && bars.top >= 0.0f && bars.top <= 1.0f && bars.handle >= 0.0f && bars.handle <= 1.0f &&
                             bars.accel >= 0.0f && bars.accel <= 1.0f && bars.grip >= 0.0f && bars.grip <= 1.0f;
        if (!inRange) {
            engine::Log::error("data", "game.json garage.specs[{}] must hold top, handle, accel and grip from 0 to 1", i);
            // Only this car keeps its half bars. The logged index counts from 0, so specs[3] is
            // car 4.
            continue;
        }
        out[i] = bars;
    }
}

void readSteps(const nlohmann::json& section, UpgradeSteps& out) {
    auto it = section.find("upgradeSteps");
    if (it == section.end()) {
        return;
    }
    if (!it->is_object()) {
        engine::Log::error("data", "game.json garage.upgradeSteps must be an object");
        return;
    }
    auto one = [&](const char* key, float& value) {
        float v = 0.0f;
        if (it->find(key) == it->end()) {
            return;
        }
        // The share is per level, so the upper limit of 0.1 already means +100 % at level 10.
        if (!readNumber(*it, key, v) || v < 0.0f || v > 0.1f) {
            engine::Log::error("data", "game.json garage.upgradeSteps.{} must be a share per level from 0 to 0.1", key);
            return;
        }
        value = v;
    };
    one("engine", out.engine);
    one("nitro", out.nitro);
    one("handling", out.handling);
    one("speed", out.speed);
}

}  // namespace

// Only the paint tables are filled here; the other members take the initial values in the class
// definition.
GarageSettings::GarageSettings() {
    // Cars 1-6 body and 1-7 rims as the garage's default tables give them; cars 7-10 body and 8-10
    // rims as the showroom painted them before there was a garage.
    bodyDefault = {colorFromBytes(255, 5, 0, 255),    colorFromBytes(2, 65, 101, 0),     colorFromBytes(3, 75, 0, 255),
                   colorFromBytes(0, 0, 0, 255),      colorFromBytes(255, 44, 0, 255),   colorFromBytes(0, 13, 255, 255),
                   colorFromBytes(225, 225, 218, 255), colorFromBytes(255, 196, 0, 255), colorFromBytes(120, 200, 20, 255),
                   colorFromBytes(30, 150, 165, 255)};
    rimDefault = {colorFromBytes(255, 255, 255, 255), colorFromBytes(255, 255, 255, 255), colorFromBytes(65, 60, 60, 255),
                  colorFromBytes(106, 106, 106, 255), colorFromBytes(142, 142, 142, 255), colorFromBytes(0, 0, 0, 255),
                  colorFromBytes(255, 255, 255, 255), colorFromBytes(219, 222, 230, 255), colorFromBytes(219, 222, 230, 255),
                  colorFromBytes(219, 222, 230, 255)};
}

// A section that is not an object gives the built-in values without a log line; an empty object
// goes through the readers, where both color lists and the specs warn.
GarageSettings readGarageSettings(const nlohmann::json& section) {
    GarageSettings data;
    if (!section.is_object()) {
        return data;
    }
    readColors(section, "bodyDefault", data.bodyDefault);
    readColors(section, "rimDefault", data.rimDefault);
    readRange(section, "suspension", data.suspension);
    readRange(section, "wheelScale", data.wheelScale);
    readSpecs(section, data.specs);
    readSteps(section, data.upgradeSteps);
    return data;
}

// The file is parsed once behind gameSection, but the checks and their log lines repeat on each
// call.
GarageSettings garageSettings() { return readGarageSettings(gameSection("garage")); }

}  // namespace game
