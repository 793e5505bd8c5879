// The start: the wall behind it stops a car reversing off the line, and the car waits for the clock.
#include "GameplaySceneSupport.h"

#include "engine/core/Object.h"
#include "game/level/GamePlay.h"
#include "game/level/TimerSeconds.h"
#include "vehicle/CarController.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

using leveltest::GameplayRun;

TEST(StartWall, ACarReversingFromTheStartIsStoppedOnTheDeck) {
    for (const int level : {1, 6}) {
        GameplayRun r(level);
        r.frames(1);
        game::GamePlay::Instance->skip();
        r.seconds(8.5);
        auto& car = *r.car().get<vehicle::CarController>();
        const glm::vec3 start = r.car().transform().position();
        car.inputSource = vehicle::InputSource::Script;
        car.setInputs({.throttle = -1.0f});
        r.seconds(4.0);
        const glm::vec3 now = r.car().transform().position();
        EXPECT_GT(now.y, start.y - 1.0f) << "level " << level << ": the car is still on the deck";
        EXPECT_LT(glm::distance(now, start), 7.0f) << "level " << level << ": and no further back than the wall";
        EXPECT_GT(glm::distance(now, start), 0.5f) << "level " << level << ": it did reverse";
    }
}

// Gas held through the countdown (the console's held inputs and scripted cars reach the car then,
// though the player's controls wake only at the end) moves it nowhere until the clock runs; then
// it drives off at once.
TEST(StartLine, TheCarWaitsOnItsBrakesUntilTheClockRuns) {
    GameplayRun r(1);
    r.frames(1);
    game::GamePlay::Instance->skip();
    r.seconds(1.0);  // settled on its wheels
    const glm::vec3 start = r.car().transform().position();
    auto& car = *r.car().get<vehicle::CarController>();
    car.inputSource = vehicle::InputSource::Script;
    car.setInputs({.throttle = 1.0f});
    r.seconds(7.0);
    ASSERT_FALSE(game::TimerSeconds::timerIsRunning) << "still counting down";
    EXPECT_LT(glm::distance(r.car().transform().position(), start), 0.2f);
    EXPECT_GT(car.appliedInputs().throttle, 0.5f) << "the engine still revs";
    r.seconds(2.0);
    ASSERT_TRUE(game::TimerSeconds::timerIsRunning);
    EXPECT_GT(car.speed(), 5.0f) << "released when the clock starts";
}
