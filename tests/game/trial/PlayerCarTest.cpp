#include "game/trial/PlayerCar.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelTestSupport.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The HUD's car lookup follows the shown car: showing or hiding a car does not change the scene's
// shape, so a lookup that kept only what it found at the last shape change would miss it.
TEST(PlayerCarLookup, FollowsTheShownCarAndForgetsADeletedOne) {
    std::array<engine::Object*, 3> cars{};
    leveltest::World world([&cars](engine::Scene& s) {
        for (std::size_t k = 0; k < cars.size(); ++k) {
            engine::Object& car = s.createObject("Car #" + std::to_string(k + 1));
            car.setTag("Player");
            car.add<engine::Rigidbody>();
            car.add<vehicle::CarController>();
            car.setActive(false);
            cars[k] = &car;
        }
    });
    engine::Scene& scene = world.scene();
    game::trial::PlayerCarCache cache;
    EXPECT_EQ(game::trial::playerCar(scene, cache), nullptr) << "every car hidden, as in the intro";

    cars[1]->setActive(true);
    const vehicle::CarController* found = game::trial::playerCar(scene, cache);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->object(), cars[1]);

    cars[1]->setActive(false);
    cars[2]->setActive(true);
    found = game::trial::playerCar(scene, cache);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->object(), cars[2]);

    cars[2]->destroy();
    scene.runEndOfFrame();
    EXPECT_EQ(game::trial::playerCar(scene, cache), nullptr) << "the shown car deleted, the others hidden";
    cars[0]->setActive(true);
    found = game::trial::playerCar(scene, cache);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->object(), cars[0]);
}

}  // namespace
