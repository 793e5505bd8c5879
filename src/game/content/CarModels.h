// CarModels: the ten procedural car models and seven rim styles, with the sizes the physics
// and the car objects must match.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>

namespace game {

inline constexpr int kCarModelCount = 10;
inline constexpr int kRimStyleCount = 7;

// Car frame: origin on the ground midway between the axles, +X right, +Y up, -Z forward. The
// wheels touch y = 0 when the suspension is at rest.
struct CarDimensions {
    glm::vec3 bodySize{1.8f, 1.4f, 4.2f};  // m: width (x), height (y), length (z) of the drawn body without wheels
    glm::vec3 bodyCenter{0.0f, 0.9f, 0.0f};  // m, center of that box in the car frame
    float wheelRadius = 0.34f;             // m, tyre outer radius
    float wheelWidth = 0.24f;              // m
    float wheelBase = 2.5f;                // m, front to rear axle
    float trackWidth = 1.55f;              // m, between the left and right wheel centers
    float groundClearance = 0.2f;          // m, lowest body point above the ground
    // Wheel centers in the car frame: front-left, front-right, rear-left, rear-right.
    std::array<glm::vec3, 4> wheelPositions{};
};

struct CarModel {
    int index = 0;                 // 0..9
    std::string name;              // "hatchback", "sedan", ...
    // Parts: 0 body paint (draw with the body material: its "_EmissionColor" paints the car),
    // 1 glass, trim and bumpers (vertex colors), 2 head and tail lights (vertex colors; give
    // the lights material an emission to make them glow).
    std::shared_ptr<engine::Mesh> body;
    // One tyre, axle along X, centered at the origin; the rim sits inside it.
    std::shared_ptr<engine::Mesh> tyre;
    CarDimensions dimensions;
};

// Builds car `index` (0 hatchback, 1 sedan, 2 pickup, 3 muscle car, 4 sports coupe, 5 supercar,
// 6 SUV, 7 rally car, 8 buggy, 9 van). An index outside 0..9 is logged and clamped.
CarModel carModel(int index);
// The dimensions alone (builds the model once to measure it).
CarDimensions carDimensions(int index);
const char* carModelName(int index);

// Rim style `style` (0 five spokes, 1 multi-spoke, 2 disc, 3 mesh, 4 split five, 5 deep dish,
// 6 turbine) for a tyre of `tyreRadius` and `tyreWidth` m: one part, drawn with a rim material
// whose main color paints it. Axle along X, the face toward +X: turn the left wheels by 180°
// about Y. A style outside 0..6 is logged and clamped.
std::shared_ptr<engine::Mesh> rimModel(int style, float tyreRadius, float tyreWidth);
const char* rimStyleName(int style);

// Materials a car is drawn with by default. The body has a near-black main color so that its
// emission color is the paint; `paint` is that emission (sRGB).
struct CarMaterials {
    std::shared_ptr<engine::Material> body;
    std::shared_ptr<engine::Material> trim;
    std::shared_ptr<engine::Material> lights;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> rim;
};
CarMaterials makeCarMaterials(const glm::vec4& paint, const glm::vec4& rimColor = glm::vec4(0.86f, 0.87f, 0.9f, 1.0f));
// A paint color that suits car `index` (sRGB).
glm::vec4 defaultCarPaint(int index);

}  // namespace game
