/*
 * Runs the countdown on two statics that outlive the scene, so a checkpoint restart goes on with
 * the time left. start() leaves the clock stopped, and update() does nothing until timerIsRunning
 * is set from outside this class. Once the time is used up, the next update() stops the clock and
 * fails the level.
 */
#include "game/level/TimerSeconds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/GamePlay.h"
#include "game/level/Numbered.h"
#include "game/level/SetShown.h"
#include "game/menu/MainMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void TimerSeconds::start() {
    timerIsRunning = false;
    if (!GamePlay::isCheck) {
        if (const CustomCourseSlot* custom = playedCustomCourse(engine())) {
            timeRemaining = custom->timeLimit;
        } else if (const float* limit = numbered(leveltime, MainMenu::levelNo)) {
            timeRemaining = *limit;
        } else {
            engine::Log::error("level", "no time limit for level {}", MainMenu::levelNo);
        }
    }
    // Through the intro and the countdown the clock shows the time the run will have.
    if (timeText != nullptr) {
        timeText->text = restingClockText(timeRemaining);
    }
}

void TimerSeconds::update() {
    if (!timerIsRunning) {
        return;
    }
    if (timeRemaining > 0.0f) {
        timeRemaining -= time().deltaTime();
        DisplayTime(timeRemaining);
        if (timeRemaining < kWarningTime) {
            setShown(timeOut, true);
        }
    } else {
        // The last subtraction can end below zero, so the time is set back to exactly 0. The flag
        // is cleared as well, so LevelFail() is called once and not every frame.
        timeRemaining = 0.0f;
        timerIsRunning = false;
        if (GamePlay::Instance != nullptr) {
            GamePlay::Instance->LevelFail();
        }
        setShown(timeOut, false);
    }
}

void TimerSeconds::DisplayTime(float timeToDisplay) {
    if (timeText != nullptr) {
        timeText->text = clockText(timeToDisplay);
    }
}

std::string TimerSeconds::restingClockText(float t) {
    const int whole = static_cast<int>(std::ceil(std::max(t, 0.0f)));
    return fmt::format("{:02d}:{:02d}", whole / 60, whole % 60);
}

std::string TimerSeconds::clockText(float t) {
    // The added second makes the floor below round a fraction up: 89.98 becomes 90.98 and reads
    // 01:30. A whole 90.0 would read 01:31, which is why the standing clock uses
    // restingClockText().
    const float u = t + 1.0f;
    const int minutes = static_cast<int>(std::floor(u / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(u, 60.0f)));
    return fmt::format("{:02d}:{:02d}", minutes, seconds);
}

}  // namespace game
