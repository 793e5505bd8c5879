#include "app/RunProgress.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/course/CoursePath.h"
#include "game/course/CourseTrack.h"
#include "game/level/TimerSeconds.h"
#include "vehicle/CarController.h"

namespace app {

void RunProgress::fixedUpdate() {
    if (track == nullptr || car == nullptr) {
        return;
    }
    // The hint keeps the search on the stretch the car is on where the road passes under itself.
    distance = track->path().nearestDistance(object().transform().position(), distance);
    if (!game::TimerSeconds::timerIsRunning) {
        slowFor_ = 0.0;
        return;
    }
    slowFor_ = car->speed() < kStallSpeed ? slowFor_ + time().fixedDeltaTime() : 0.0;
    stalled = stalled || slowFor_ >= kStallSeconds;
}

}  // namespace app
