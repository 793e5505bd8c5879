// The garage's choices on cars in play: the suspension and tyres applied twice, what an unstored
// choice leaves, their effect on the car's physics, the upgrades' effect on driving, and the
// gameplay scene's cars fitted with all of it.
#include "GarageTestSupport.h"

#include "game/garage/GarageAutomation.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageTables.h"
#include "game/garage/Rim_selector.h"
#include "game/garage/UpgradeTuning.h"
#include "game/garage/suspensionSetting.h"
#include "game/garage/CarPaint.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/VehicleTestSupport.h"

#include "engine/core/Log.h"
#include "game/content/CarVisual.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using game::ProfileStore;

namespace {

// A profile of its own for each test.
struct Profile {
    engine::KeyValueStore store{std::filesystem::path()};
    // Tests declare the profile before the car or the engine, so it is destroyed after them and
    // the store is still current while their scenes unload.
    Profile() {
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
    }
    ~Profile() { engine::KeyValueStore::setCurrent(nullptr); }
};

// Car `number` as the gameplay builder makes it: physics, look, the garage's fitting; hidden
// until activated; on a flat floor.
struct PlayCar {
    engine::Engine engine;
    vehicle::CarParts parts;
    game::CarVisual visual;

    explicit PlayCar(int number) {
        game::installGarage(engine);  // as the game does: the fitting reads the engine's car paint
        // The builder runs inside loadSceneNow below and fills parts and visual through the
        // captured this, so both are ready when the constructor returns. Car numbers start at 1
        // and the settings table at 0, so car 3 takes entry 2.
        engine.scenes().registerScene(0, "play", [this, number](engine::Scene& s) {
            vehicle_test::flatFloor(s);
            const vehicle::CarSettings& tuning = vehicle_test::cars()[static_cast<std::size_t>(number - 1)];
            parts = vehicle::buildCar(s, tuning, "Car #" + std::to_string(number));
            parts.controller->inputSource = vehicle::InputSource::Script;
            const game::CarModel model = game::carModel(tuning.model);
            visual = game::addCarVisual(s, parts.root, model, game::makeCarMaterials(game::defaultCarPaint(tuning.model)), 0);
            parts.controller->wheelModels = visual.wheels;
            // Fitting needs both the physics parts and the finished wheel visuals, so it comes
            // after both. The car is then hidden before the builder ends, which lets a test store
            // its choices first and decide when activation applies them.
            game::fitGarageChoices(parts, visual, number);
            parts.root->setActive(false);
        });
        engine.scenes().loadSceneNow(0);
    }
    ~PlayCar() { engine.scenes().unloadAll(); }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame. 0.9 s should be 54 frames; plain
        // truncation would give 53 if the product came out slightly below 54.
        for (int k = 0; k < static_cast<int>(s * 60.0 + 0.5); ++k) {
            engine.frame(1.0 / 60.0);
        }
    }
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair, here and in radius and scale.
    float suspension(int w) const { return parts.wheels[static_cast<std::size_t>(w)]->suspensionDistance(); }
    float radius(int w) const { return parts.wheels[static_cast<std::size_t>(w)]->radius(); }
    float scale(int w) const { return visual.wheels[static_cast<std::size_t>(w)]->transform().localScale().x; }
    float height() const { return parts.root->transform().position().y; }
};

// Takes front and rear in pairs: suspension distance, then the scale of the wheel model, then the
// radius of the wheel collider. The scale changes what is seen and the radius what the physics
// uses, so the two are stored separately.
void storeChoices(float fs, float rs, float fsize, float rsize, float fc, float rc) {
    ProfileStore::writeFloat("f_suspention", fs);
    ProfileStore::writeFloat("r_suspention", rs);
    ProfileStore::writeFloat("f_size", fsize);
    ProfileStore::writeFloat("r_size", rsize);
    ProfileStore::writeFloat("F_Collider", fc);
    ProfileStore::writeFloat("R_Collider", rc);
}

}  // namespace

TEST(suspensionSetting, StoredChoicesApplyOnActivationAndAgainOneSecondOfGameTimeLater) {
    Profile profile;
    PlayCar car(3);
    storeChoices(0.30f, 0.20f, 1.2f, 1.35f, 0.40f, 0.52f);
    car.parts.root->setActive(true);
    // At once, before any frame.
    EXPECT_FLOAT_EQ(car.suspension(0), 0.30f);
    EXPECT_FLOAT_EQ(car.suspension(1), 0.30f);
    EXPECT_FLOAT_EQ(car.suspension(2), 0.20f);
    EXPECT_FLOAT_EQ(car.suspension(3), 0.20f);
    EXPECT_FLOAT_EQ(car.scale(0), 1.2f);
    EXPECT_FLOAT_EQ(car.scale(3), 1.35f);
    EXPECT_FLOAT_EQ(car.radius(1), 0.40f);
    EXPECT_FLOAT_EQ(car.radius(2), 0.52f);

    // New values reach the car only with the second application.
    storeChoices(0.25f, 0.26f, 1.1f, 1.15f, 0.36f, 0.42f);
    // At 0.9 s the car still has the first set of values; at 1.1 s it has the second. The
    // one-second mark lies between the two checks, clear of rounding in the frame times.
    car.seconds(0.9);
    EXPECT_FLOAT_EQ(car.suspension(0), 0.30f);
    EXPECT_FLOAT_EQ(car.radius(2), 0.52f);
    car.seconds(0.2);
    EXPECT_FLOAT_EQ(car.suspension(0), 0.25f);
    EXPECT_FLOAT_EQ(car.suspension(3), 0.26f);
    EXPECT_FLOAT_EQ(car.scale(1), 1.1f);
    EXPECT_FLOAT_EQ(car.scale(2), 1.15f);
    EXPECT_FLOAT_EQ(car.radius(0), 0.36f);
    EXPECT_FLOAT_EQ(car.radius(3), 0.42f);

    // Only twice: later changes stay in the profile.
    storeChoices(0.4f, 0.4f, 1.4f, 1.4f, 0.5f, 0.5f);
    car.seconds(2.0);
    EXPECT_FLOAT_EQ(car.suspension(0), 0.25f);
}

TEST(suspensionSetting, TheSecondApplicationWaitsWhileGameTimeStands) {
    Profile profile;
    PlayCar car(1);
    storeChoices(0.30f, 0.30f, 1.0f, 1.0f, 0.35f, 0.35f);
    // Time stands still before the car is activated, so the first application happens while paused
    // and its one-second wait does not begin to run. The 3 s of paused frames must leave 0.30 in
    // place; 1.1 s of running time then brings 0.20.
    car.engine.time().setTimeScale(0.0f);
    car.parts.root->setActive(true);
    car.seconds(0.1);
    storeChoices(0.20f, 0.20f, 1.0f, 1.0f, 0.35f, 0.35f);
    car.seconds(3.0);
    EXPECT_FLOAT_EQ(car.suspension(0), 0.30f);
    car.engine.time().setTimeScale(1.0f);
    car.seconds(1.1);
    EXPECT_FLOAT_EQ(car.suspension(0), 0.20f);
}

TEST(suspensionSetting, ChoicesNeverStoredLeaveTheCarAsDesignedAndStandingOnItsWheels) {
    Profile profile;
    PlayCar car(5);
    const vehicle::CarSettings& designed = vehicle_test::cars()[4];
    car.parts.root->setActive(true);
    car.seconds(2.0);
    for (int w = 0; w < 4; ++w) {
        EXPECT_FLOAT_EQ(car.suspension(w), designed.suspensionDistance) << w;
        EXPECT_FLOAT_EQ(car.radius(w), designed.wheelRadius) << w;
        EXPECT_FLOAT_EQ(car.scale(w), 1.0f) << w;
    }
    EXPECT_EQ(car.parts.controller->wheelsOnGround(), 4);
    // The height is checked as well as the contacts, to catch a car that has sunk into the floor.
    EXPECT_GT(car.height(), -0.05f);
}

// A hand-edited profile: a value that is not a number or lies outside what the garage can set
// leaves that part of the car as designed (logged); the car stands on its wheels, never at NaN.
TEST(suspensionSetting, DamagedStoredValuesFallBackToTheDesignedCar) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero and the huge finite number stand beside NaN and the infinities because a check for
    // finite values alone would let them through.
    for (const float bad : {nan, inf, -inf, -1.0f, 0.0f, 1e9f}) {
        Profile profile;
        engine::Log::setEcho(false);
        // The log is cleared for each value, so the message looked for at the end must come from
        // this value and not from an earlier round.
        engine::Log::clear();
        storeChoices(bad, bad, bad, bad, bad, bad);
        PlayCar car(5);
        const vehicle::CarSettings& designed = vehicle_test::cars()[4];
        car.parts.root->setActive(true);
        car.seconds(2.0);
        for (int w = 0; w < 4; ++w) {
            EXPECT_FLOAT_EQ(car.suspension(w), designed.suspensionDistance) << bad << " wheel " << w;
            EXPECT_FLOAT_EQ(car.radius(w), designed.wheelRadius) << bad << " wheel " << w;
            EXPECT_FLOAT_EQ(car.scale(w), 1.0f) << bad << " wheel " << w;
        }
        // A NaN in a wheel's radius or suspension would spread through the physics into the
        // position, so the height shows whether one got through.
        EXPECT_TRUE(std::isfinite(car.height())) << bad;
        EXPECT_EQ(car.parts.controller->wheelsOnGround(), 4) << bad;
        EXPECT_TRUE(engine::Log::contains("the car keeps its designed value")) << bad;
    }
}

TEST(suspensionSetting, SuspensionAndTyreRadiusSetTheRideHeightInPlay) {
    struct Case {
        float suspension, radius;
    };
    auto settledHeight = [](const Case& c) {
        Profile profile;
        PlayCar car(1);
        // Both axles get the same values, so the car stands level, and the model scale stays at 1.
        // What changes the height is the suspension and the collider radius.
        storeChoices(c.suspension, c.suspension, 1.0f, 1.0f, c.radius, c.radius);
        car.parts.root->setActive(true);
        car.seconds(3.0);
        EXPECT_EQ(car.parts.controller->wheelsOnGround(), 4) << c.suspension << " " << c.radius;
        return car.height();
    };
    const float low = settledHeight({0.15f, 0.35f});
    const float tall = settledHeight({0.45f, 0.35f});
    const float big = settledHeight({0.15f, 0.52f});
    // The car rides higher by about what the longer suspension and the bigger tyre add.
    EXPECT_GT(tall - low, 0.2f);
    // A wheel's centre stands one radius above the floor, so going from 0.35 to 0.52 should lift
    // the car by 0.17. The tolerance allows for small differences in how the springs settle.
    EXPECT_NEAR(big - low, 0.17f, 0.04f);
}

TEST(UpgradeTuning, EachBoughtKindMeasurablyChangesHowTheCarDrives) {
    struct Case {
        const char* key;
        const char* what;
        double seconds;
        vehicle::DriveInputs inputs;
        float minGain;  // share by which the measure must grow at level 10
    };
    // Measures: top speed reached (m/s) for engine, nitro and speed; heading change (rad) while
    // turning for handling.
    auto measure = [](const char* key, int level, const Case& c) {
        Profile profile;
        ProfileStore::writeInt(key, level);
        // Works on a copy, so the upgrades do not alter the shared table and each measurement
        // starts from the stock car. The level has to be stored before applyUpgrades reads it.
        vehicle::CarSettings settings = vehicle_test::cars()[0];
        game::applyUpgrades(settings, 0, game::UpgradeSteps{});
        vehicle_test::CarScenario s(settings, vehicle_test::flatFloor);
        s.settle(1.0);
        // Handling needs a moving car, so it first gets 2.5 s of straight full throttle. The angle
        // between the two forward directions comes from their dot product, clamped because
        // rounding can put it just above 1, where acos returns NaN. acos gives at most half a
        // turn.
        if (std::string(key) == "LvlHandle0") {
            s.drive({.throttle = 1.0f});
            s.seconds(2.5);
            const glm::vec3 before = s.root().transform().forward();
            s.drive(c.inputs);
            s.seconds(c.seconds);
            const glm::vec3 after = s.root().transform().forward();
            return std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f));
        }
        // Keeps the highest speed seen in any frame, not the speed at the end, so a car that slows
        // down again is still credited with its peak.
        float best = 0.0f;
        s.drive(c.inputs);
        s.seconds(c.seconds, [&] { best = std::max(best, s.car().speed()); });
        return best;
    };
    const std::vector<Case> cases{
        {"LvlEngine0", "acceleration: speed after 3 s of full throttle", 3.0, {.throttle = 1.0f}, 0.05f},
        {"LvlNitro0", "boost: speed after 3 s of full throttle and nitro", 3.0, {.throttle = 1.0f, .boost = true}, 0.02f},
        {"LvlSpeed0", "top speed: fastest in 30 s of full throttle", 30.0, {.throttle = 1.0f}, 0.05f},
        {"LvlHandle0", "handling: heading change in 1.5 s of full lock", 1.5, {.throttle = 0.4f, .steering = 1.0f}, 0.05f},
    };
    for (const Case& c : cases) {
        const float stock = measure(c.key, 0, c);
        const float tuned = measure(c.key, 10, c);
        // The gain is relative to the stock car: with a minGain of 0.05, a stock result of 40
        // needs more than 42 at level 10.
        EXPECT_GT(tuned, stock * (1.0f + c.minGain)) << c.what << ": level 0 " << stock << ", level 10 " << tuned;
        // Levels between act too, in order.
        if (std::string(c.key) == "LvlEngine0") {
            const float half = measure(c.key, 5, c);
            EXPECT_GT(half, stock) << c.what;
            EXPECT_LT(half, tuned) << c.what;
        }
    }
}

TEST(GarageCar, TheGameplaySceneFitsEveryCarWithTheGaragesChoices) {
    Profile profile;
    // The keys number cars from 0, so LvlEngine2 belongs to car 3. All choices are stored before
    // the game is installed and the scene loads, since that is when the cars are fitted.
    ProfileStore::writeInt("LvlEngine2", 10);
    ProfileStore::writeInt("rim", 4);
    game::rememberBodyPaint(2, game::colorFromBytes(5, 77, 77, 0));
    engine::Engine engine;
    game::installGame(engine);
    game::MainMenu::levelNo = 1;
    game::MainMenu::carNumber = 3;
    engine.scenes().loadSceneNow(game::kGameplayScene);
    engine::Scene& scene = *engine.activeScene();
    const std::vector<std::shared_ptr<engine::Material>> rims = game::CarPaint::of(engine).rimMaterials();
    for (int n = 1; n <= 10; ++n) {
        engine::Object* car = scene.findPath("Cars/Car #" + std::to_string(n));
        ASSERT_NE(car, nullptr) << n;
        auto* setting = car->get<game::suspensionSetting>();
        ASSERT_NE(setting, nullptr) << n;
        EXPECT_EQ(setting->F_Wheels.size(), 2u);
        EXPECT_EQ(setting->R_colliders.size(), 2u);
        EXPECT_NE(setting->R_colliders[1], nullptr);
        std::vector<game::Rim_selector*> selectors;
        for (engine::Object* o : scene.allObjects()) {
            // Picks the objects under this car by the start of their path. The slash at the end
            // matters: without it "Cars/Car #1" would also match everything under "Cars/Car #10".
            if (o->get<game::Rim_selector>() != nullptr && o->path().rfind(car->path() + "/", 0) == 0) {
                selectors.push_back(o->get<game::Rim_selector>());
                // The child with the number of the stored rim style, 4, must draw with the
                // library's own material for that style. The pointers are compared, so a copy in
                // the same color would fail.
                EXPECT_EQ(o->child(4)->get<engine::MeshRenderer>()->material(), rims[4]) << o->path();
            }
        }
        EXPECT_EQ(selectors.size(), 4u) << n;
    }
    const vehicle::CarSettings& designed = vehicle_test::cars()[2];
    auto* car3 = scene.findPath("Cars/Car #3")->get<vehicle::CarController>();
    // Level 10 multiplies the engine power by 1.3. Car 2 has no stored level and must keep its
    // designed power, which shows that the upgrade stays with its own car.
    EXPECT_FLOAT_EQ(car3->settings.enginePower, designed.enginePower * 1.3f);
    EXPECT_FLOAT_EQ(scene.findPath("Cars/Car #2")->get<vehicle::CarController>()->settings.enginePower,
                    vehicle_test::cars()[1].enginePower);
    engine.scenes().unloadAll();
}

TEST(suspensionSetting, ATyreChosenOnOneCarReachesTheCarDrivenNext) {
    // The garage world takes the place of Profile here: the car built below reads the choices the
    // menu stored. It is declared first, so it outlives the car.
    garagetest::GarageWorld menu;
    menu.openGarage();
    menu.slider("RearTyres").setValue(1.35f);  // car 1: rear radius 0.52
    // The tyre was chosen on car 1, but its keys carry no car number, so the choice also applies
    // after switching to car 3.
    menu.showCar(3);
    menu.host.runFrames(1);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("r_size"), 1.35f);
    PlayCar car(3);
    car.parts.root->setActive(true);
    EXPECT_FLOAT_EQ(car.scale(2), 1.35f);
    EXPECT_FLOAT_EQ(car.scale(3), 1.35f);
    EXPECT_FLOAT_EQ(car.radius(2), 0.52f);
    EXPECT_FLOAT_EQ(car.radius(3), 0.52f);
    // The front sliders never moved: the front keeps the car's designed radius and suspension.
    EXPECT_FALSE(ProfileStore::contains("F_Collider"));
    EXPECT_FALSE(ProfileStore::contains("f_suspention"));
    EXPECT_FLOAT_EQ(car.radius(0), vehicle_test::cars()[2].wheelRadius);
    EXPECT_FLOAT_EQ(car.suspension(0), vehicle_test::cars()[2].suspensionDistance);
}
