// GarageSettings: the garage's settings from the "garage" section of data/game.json, checked.
#pragma once

#include <glm/vec4.hpp>

#include <nlohmann/json.hpp>

#include <array>

namespace game {

// A slider's range and the value the scene gives it, in the slider's unit.
struct SliderRange {
    float min = 0.0f;
    float max = 1.0f;
    float start = 0.0f;  // min <= start <= max
};

// The four fixed bar lengths of one car's data sheet, each 0..1 of the full bar.
struct CarSpecBars {
    float top = 0.5f;
    float handle = 0.5f;
    float accel = 0.5f;
    float grip = 0.5f;
};

// How much one bought level changes the car in play, as a share of its designed value per level
// (0.03 = +3 % per level, so +30 % at level 10).
struct UpgradeSteps {
    float engine = 0.03f;    // engine power and drive force: acceleration
    float nitro = 0.05f;     // boost force
    float handling = 0.02f;  // tyre grip and steering lock
    float speed = 0.02f;     // top speed (and the boost's top speed)
};

struct GarageSettings {
    // The paint each car was designed with: body emission and rim color of car n at n - 1. The
    // rim defaults of 0..6 are also the default colors of rim styles 0..6 (their materials are
    // the same ones). Built-in values: the garage's tables for cars 1-6 (body) and 1-7 (rims),
    // then the showroom's own paint for the rest.
    std::array<glm::vec4, 10> bodyDefault{};
    std::array<glm::vec4, 10> rimDefault{};
    SliderRange suspension{0.15f, 0.45f, 0.25f};  // suspension distance, m
    SliderRange wheelScale{1.0f, 1.4f, 1.0f};     // wheel model scale; 1.0..1.4 is what the radius tables cover
    std::array<CarSpecBars, 10> specs{};          // car n at n - 1
    UpgradeSteps upgradeSteps;

    GarageSettings();
};

// Reads the section; every missing or malformed setting is logged and keeps its built-in value,
// so a damaged file still gives a garage that works.
GarageSettings readGarageSettings(const nlohmann::json& section);
// The settings of the shipped data/game.json's "garage" section, read anew on each call.
GarageSettings garageSettings();

}  // namespace game
