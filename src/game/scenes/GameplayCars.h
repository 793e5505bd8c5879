// GameplayCars: the ten cars of the gameplay scene, made in GameplayWorld.cpp.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Material;
class Object;
class Scene;
class Texture;
}  // namespace engine

namespace vehicle {
class CarController;
class DriveControls;
}  // namespace vehicle

namespace game::gameplay {

inline constexpr int kCars = 10;

// The ten cars under "Cars", hidden until the run shows the selected one.
struct CarSet {
    engine::Object* holder = nullptr;                      // placed at the course's start
    std::vector<engine::Object*> cars;                     // "Car #1" .. "Car #10"
    std::vector<vehicle::CarController*> controllers;
    std::vector<engine::Object*> lights;                   // each car's countdown light
    std::vector<engine::Object*> speedEffects;             // each car's nitro streaks
    std::shared_ptr<engine::Material> car1Body;            // car 1's body material
    std::vector<std::shared_ptr<engine::Texture>> car1Paints;  // car 1's paint textures, standard first
};
CarSet buildCars(engine::Scene& scene, vehicle::DriveControls* controls);

}  // namespace game::gameplay
