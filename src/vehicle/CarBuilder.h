// CarBuilder: makes the physics side of a car (body, chassis box, four wheel colliders, controller).
#pragma once

#include "vehicle/CarSettings.h"

#include <array>
#include <string>

namespace engine {
class BoxCollider;
class Object;
class Rigidbody;
class Scene;
class WheelCollider;
}  // namespace engine

namespace vehicle {

class CarController;

struct CarParts {
    engine::Object* root = nullptr;  // the car frame: Rigidbody, chassis BoxCollider, CarController
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* chassis = nullptr;
    CarController* controller = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};  // FL, FR, RL, RR on children "WheelColliderFL" ...
};

// Builds the car's objects under `parent` (nullptr: a root), its origin on the ground between the
// axles. The chassis box sits on the root with its center raised to settings.bodyCenter, above
// the low center of mass. Models, sounds and game components are the caller's to add; the
// wheel models go on objects of their own (CarController::wheelModels).
CarParts buildCar(engine::Scene& scene, const CarSettings& settings, const std::string& name,
                  engine::Object* parent = nullptr);

}  // namespace vehicle
