// RunProgress: follows the player's car along the course during a validation run: how far it got,
// and whether it has stalled.
#pragma once

#include "engine/core/Component.h"

#include <atomic>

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

// What a run in a child process shares with the process that waits for it (in memory both map):
// how far the car has got, and a request to stop.
struct SharedRunWatch {
    std::atomic<float> share{0.0f};  // of the way from the start to the finish, 0..1
    std::atomic<bool> stop{false};
};

class RunProgress : public engine::Component {
public:
    const game::CourseTrack* track = nullptr;
    vehicle::CarController* car = nullptr;
    SharedRunWatch* watch = nullptr;  // optional

    float distance = 0.0f;  // m along the path of the car's last place near the road
    bool stalled = false;
    bool stopped = false;   // the waiting process asked the run to stop

    // The run should end now: the car stalled or the run was asked to stop.
    bool over() const { return stalled || stopped; }

    void fixedUpdate() override;

private:
    double slowFor_ = 0.0;
};

}  // namespace app
