// RunProgress: follows the player's car along the course during a validation run: how far it got,
// and whether it has stalled.
#pragma once

#include "engine/core/Component.h"

namespace game {
class CourseTrack;
}
namespace vehicle {
class CarController;
}

namespace app {

// Below this speed for kStallSeconds while the clock runs, a run is stalled: the car is stuck or
// has stopped (a car that stopped short of a jump's landing, on its back, against a wall).
inline constexpr float kStallSpeed = 2.0f;     // m/s
inline constexpr double kStallSeconds = 6.0;   // s of game time

class RunProgress : public engine::Component {
public:
    const game::CourseTrack* track = nullptr;
    vehicle::CarController* car = nullptr;

    float distance = 0.0f;  // m along the path of the car's last place near the road
    bool stalled = false;

    void fixedUpdate() override;

private:
    double slowFor_ = 0.0;
};

}  // namespace app
