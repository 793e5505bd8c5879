// TimerSeconds: the level's time limit and its clock on screen.
#pragma once

#include "engine/core/Component.h"

namespace game {

class TimerSeconds : public engine::Component {
public:
    // Carried across scenes: the time left in the run, s, and whether it counts down.
    static inline float timeRemaining = 0.0f;
    static inline bool timerIsRunning = false;
};

}  // namespace game
