// The wall behind each start: a car reversing off the line stops on the deck.
#include "GameplaySceneSupport.h"

#include "engine/core/Object.h"
#include "game/level/GamePlay.h"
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
