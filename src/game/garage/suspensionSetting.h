// suspensionSetting: gives a car in play the suspension, wheel sizes and wheel collider radii
// chosen in the garage, when the car is first shown and once more a second later.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Transform;
class WheelCollider;
}  // namespace engine

namespace vehicle {
class CarController;
}

namespace game {

// Sits on a gameplay car beside its CarController. A garage choice that was never stored (a fresh
// profile, a level started from the command line) leaves that part of the car as it was built.
class suspensionSetting : public engine::Component {
public:
    // Scene data.
    std::vector<engine::Transform*> F_Wheels;       // the two front wheel models, [0] and [1]
    std::vector<engine::Transform*> R_Wheels;       // the two rear wheel models
    std::vector<engine::WheelCollider*> F_colliders;  // the two front wheel colliders
    std::vector<engine::WheelCollider*> R_colliders;  // the two rear wheel colliders

    // On the car's first activation: finds the controller and applies the stored values.
    void awake() override;
    // Before the first frame: starts the second application, 1 s of game time later.
    void start() override;

    vehicle::CarController* controller() const { return car_ctrl; }

private:
    void apply();
    engine::Sequence applyAgain();

    vehicle::CarController* car_ctrl = nullptr;
};

}  // namespace game
