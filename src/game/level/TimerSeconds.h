// TimerSeconds: the level's time limit and its clock on screen.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class TimerSeconds : public engine::Component {
public:
    // Carried across scenes: the time left in the run, s, and whether it counts down.
    static inline float timeRemaining = 0.0f;
    static inline bool timerIsRunning = false;

    // Scene data.
    engine::Text* timeText = nullptr;  // the clock, "mm:ss"
    std::vector<float> leveltime;      // time limit of each level, s, element n - 1 for level n
    engine::Object* timeOut = nullptr; // the warning shown under 5 s left

    // Warning threshold, s.
    static constexpr float kWarningTime = 5.0f;

    // Before the first frame, ahead of the run controller: stops the clock and, outside a
    // checkpoint restart, takes the level's limit; the clock shows the time left until it runs.
    void start() override;
    // Every frame while the clock runs: counts game time down, fails the level at 0.
    void update() override;

    // The clock text for t seconds left: whole seconds plus one, as minutes and seconds.
    static std::string clockText(float t);
    // The clock text while it stands: t seconds rounded up, so a 90 s limit reads 01:30 (the
    // running clock reads the same once the first fraction of a second has gone).
    static std::string restingClockText(float t);

private:
    void DisplayTime(float timeToDisplay);
};

}  // namespace game
