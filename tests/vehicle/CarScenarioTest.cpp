// Car scenarios: a floor or a track, one car from data/cars.json, a few simulated seconds, tolerant checks.
#include "VehicleTestSupport.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vehicle_test;
using vehicle::DriveInputs;

namespace {

// Puts one car from the shared table into a freshly built scene, usually lets it settle on its
// wheels, then sets a speed or pedal inputs and steps the physics while checking the outcome.
// Inputs given to drive stay in force until the next call, so one call can cover seconds of
// simulation, and callbacks passed to seconds gather extremes that the final state would hide.
// Cars start out facing -Z, so distance covered shows up as falling z. Limits are tolerant, except
// in the repeat-run test, which demands identical floats.
constexpr DriveInputs kFullThrottle{1.0f, 0.0f, 0.0f, false, false};
constexpr DriveInputs kFullBrake{0.0f, 1.0f, 0.0f, false, false};

// A wedge of road rising along -Z from z0 to z0 - length, `height` high at its lip.
void ramp(engine::Scene& s, float z0, float length, float height, float width = 8.0f) {
    // Vertices 0 to 3 are the sloping surface, 4 and 5 the foot of the back face. The winding
    // makes the slope face up towards an approaching car and the back face -Z; the sides and
    // underside stay open.
    const float w = width * 0.5f;
    std::vector<glm::vec3> v = {{-w, 0, z0}, {w, 0, z0}, {-w, height, z0 - length}, {w, height, z0 - length},
                                {-w, 0, z0 - length}, {w, 0, z0 - length}};
    std::vector<std::uint32_t> i = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    s.createObject("Ramp").add<engine::MeshCollider>().setMesh(v, i);
}

// Zero means facing -Z and positive angles turn right: a forward vector of (1, 0, 0) gives
// atan2(1, 0), or 90 degrees. The y part is not used, so pitching alone does not change the
// heading.
float headingDegrees(const engine::Object& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, -f.z));
}

}  // namespace

class TopSpeed : public ::testing::TestWithParam<int> {};

TEST_P(TopSpeed, FullThrottleOnTheFlatReachesTopSpeedAndNoMore) {
    const vehicle::CarSettings& c = cars().at(static_cast<std::size_t>(GetParam()));
    CarScenario sc(c, flatFloor);
    sc.settle();
    sc.drive(kFullThrottle);
    float fastest = 0.0f;
    // The peak is kept as well as the final speed, since a car that overshot its limit and fell
    // back would pass on the final value alone.
    sc.seconds(14.0, [&] { fastest = std::max(fastest, sc.car().speed()); });
    EXPECT_GE(sc.car().speed(), 0.95f * c.topSpeed) << c.name;
    EXPECT_LE(fastest, 1.01f * c.topSpeed) << c.name;
    EXPECT_NEAR(sc.root().transform().position().x, 0.0f, 0.5f) << c.name << " drifted sideways";
    EXPECT_TRUE(sc.car().isGrounded()) << c.name;
    EXPECT_GT(sc.root().transform().up().y, 0.999f) << c.name;
    EXPECT_NEAR(sc.car().speedKmh(), sc.car().speed() * 3.6f, 1e-3f);
}

// The parameter is a zero-based index into the table, while the test name counts from one, so Car1
// runs cars().at(0).
INSTANTIATE_TEST_SUITE_P(EveryCar, TopSpeed, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Car" + std::to_string(info.param + 1); });

struct BrakeCase {
    int car;
    const char* comment;
};

class Braking : public ::testing::TestWithParam<BrakeCase> {};

TEST_P(Braking, FullBrakeFromTopSpeedStopsTheCarAndHoldsIt) {
    const vehicle::CarSettings& c = cars().at(static_cast<std::size_t>(GetParam().car));
    CarScenario sc(c, flatFloor);
    sc.settle();
    sc.car().body()->setVelocity(sc.root().transform().forward() * c.topSpeed);
    sc.steps(1);
    const float z0 = sc.root().transform().position().z;
    sc.drive(kFullBrake);
    int stepsToStop = 0;
    // The count caps the loop at 500 steps, 10 s at 0.02 s a step, so a car that does not stop
    // fails the check below rather than hanging the test.
    while (sc.car().speed() > 0.05f && stepsToStop < 500) {
        sc.steps(1);
        ++stepsToStop;
    }
    const float distance = z0 - sc.root().transform().position().z;
    // The brakes alone would need v² / 2a; drag helps, tyres that lock would need far more.
    const float brakesOnly = c.topSpeed * c.topSpeed / (2.0f * c.brakeForce / c.mass);
    EXPECT_LT(stepsToStop, 500) << GetParam().comment;
    // At 40 m/s with 10 m/s² of braking, for example, the brakes alone need 1600 / 20 = 80 m, so a
    // stop between 48 m and 84 m passes.
    EXPECT_LT(distance, 1.05f * brakesOnly) << GetParam().comment;
    EXPECT_GT(distance, 0.6f * brakesOnly) << GetParam().comment;
    const glm::vec3 stopped = sc.root().transform().position();
    sc.seconds(1.0);
    EXPECT_LT(glm::length(sc.root().transform().position() - stopped), 0.02f) << GetParam().comment;
    EXPECT_NEAR(sc.root().transform().position().x, 0.0f, 0.5f) << GetParam().comment;
}

INSTANTIATE_TEST_SUITE_P(Cars, Braking,
                         ::testing::Values(BrakeCase{0, "light hatchback from 150 km/h"},
                                           BrakeCase{3, "heavy muscle car from 230 km/h"},
                                           BrakeCase{5, "supercar from 300 km/h"},
                                           BrakeCase{9, "heavy front-driven van"}));

TEST(CarAtRest, StandsStillWithoutJitterOnItsWheels) {
    const vehicle::CarSettings& c = cars().at(0);
    CarScenario sc(c, flatFloor);
    sc.settle(2.0);
    // The car frame's origin is on the ground at rest, as the models are drawn.
    EXPECT_NEAR(sc.root().transform().position().y, 0.0f, 0.01f);
    const glm::vec3 rest = sc.root().transform().position();
    float drift = 0.0f;
    float fastest = 0.0f;
    // Tracking the largest offset and speed catches shaking that happens to return to the same
    // spot by the end.
    sc.seconds(2.0, [&] {
        drift = std::max(drift, glm::length(sc.root().transform().position() - rest));
        fastest = std::max(fastest, sc.car().speed());
    });
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(fastest, 0.01f);
    EXPECT_TRUE(sc.car().isGrounded());
    EXPECT_EQ(sc.car().state().grounded, true);
}

struct RampCase {
    int car;
    float approachSpeed;  // m/s
    float angle;          // degrees
    const char* comment;
};

class RampJump : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampJump, CarFliesOffTheRampAndLandsUprightOnItsWheels) {
    const RampCase rc = GetParam();
    const vehicle::CarSettings& c = cars().at(static_cast<std::size_t>(rc.car));
    const float length = 14.0f;
    CarScenario sc(
        c,
        [&](engine::Scene& s) {
            flatFloor(s);
            // A 15 degree ramp over 14 m gives a lip 14 * tan(15°) = 3.75 m high at z = -114,
            // after a 40 m run-up from z = -60.
            ramp(s, -100.0f, length, length * std::tan(glm::radians(rc.angle)));
        },
        {}, glm::vec3(0.0f, 0.0f, -60.0f));
    sc.settle();
    // Reach the approach speed on the run-up, then hold half throttle.
    sc.car().body()->setVelocity(sc.root().transform().forward() * rc.approachSpeed);
    sc.drive({0.5f, 0.0f, 0.0f, false, false});
    float lowestUp = 1.0f;
    int airborne = 0;
    sc.seconds(6.0, [&] {
        // up().y is the cosine of the lean from vertical, so the 0.8 limit below allows about 37
        // degrees, which leaves room for the slope of the steepest ramp, 25 degrees.
        lowestUp = std::min(lowestUp, sc.root().transform().up().y);
        airborne += sc.car().wheelsOnGround() == 0 ? 1 : 0;
    });
    // Counted steps times 0.02 s give the time with no wheel down, so more than 50 steps are
    // needed. The count runs over the whole six seconds, hops after landing included.
    EXPECT_GT(airborne * 0.02f, 1.0f) << rc.comment << ": it should have jumped";
    EXPECT_GT(lowestUp, 0.8f) << rc.comment << ": tipped over in the air";
    EXPECT_GT(sc.root().transform().up().y, 0.995f) << rc.comment;
    EXPECT_TRUE(sc.car().isGrounded()) << rc.comment;
    EXPECT_LT(sc.root().transform().position().z, -160.0f) << rc.comment;
    EXPECT_NEAR(headingDegrees(sc.root()), 0.0f, 5.0f) << rc.comment;
    EXPECT_GT(sc.car().forwardSpeed(), 10.0f) << rc.comment;
}

INSTANTIATE_TEST_SUITE_P(Ramps, RampJump,
                         ::testing::Values(RampCase{0, 25.0f, 15.0f, "hatchback, gentle kicker"},
                                           RampCase{3, 40.0f, 20.0f, "muscle car, fast and steep"},
                                           RampCase{5, 55.0f, 15.0f, "supercar near top speed"},
                                           RampCase{6, 30.0f, 25.0f, "tall SUV, steep ramp"}));

TEST(CarOnItsRoof, StaysThereAndComesToRest) {
    const vehicle::CarSettings& c = cars().at(1);
    CarScenario sc(c, flatFloor, {}, glm::vec3(0.0f, 3.0f, 0.0f));
    // No settle call comes first: the car is rolled half a turn about its length while still 3 m
    // up, and drops onto its roof.
    sc.root().transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    sc.drive(kFullThrottle);  // spinning wheels in the air must not flip it back
    sc.seconds(4.0);
    EXPECT_LT(sc.root().transform().up().y, -0.95f);
    EXPECT_LT(sc.car().speed(), 0.05f);
    EXPECT_LT(glm::length(sc.car().body()->angularVelocity()), 0.05f);
    EXPECT_EQ(sc.car().wheelsOnGround(), 0);
}

// A zero-thickness road or wall, as track pieces are: one quad.
void thinQuad(engine::Scene& s, const std::string& name, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& d) {
    // Corners must run round the edge in order, since the two triangles share the diagonal from a
    // to c. Counter-clockwise as seen from the car makes the quad face it, as both callers do.
    s.createObject(name).add<engine::MeshCollider>().setMesh({a, b, c, d}, {0, 1, 2, 0, 2, 3});
}

TEST(NoTunnelling, CarDroppedFromHighOnAThinRoadStaysOnIt) {
    const vehicle::CarSettings& c = cars().at(9);  // the heaviest
    CarScenario sc(
        c, [](engine::Scene& s) { thinQuad(s, "Road", {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, {-20, 0, -20}); }, {},
        glm::vec3(0.0f, 120.0f, 0.0f));
    float fastest = 0.0f;
    // Falling 120 m takes about 5 s and ends near 48 m/s, almost a metre per 0.02 s step, so a
    // check of positions alone could skip a surface with no thickness. The peak proves that the
    // car really fell that fast.
    sc.seconds(6.0, [&] { fastest = std::max(fastest, -sc.car().body()->velocity().y); });
    EXPECT_GT(fastest, 40.0f);  // it hit the road at about 48 m/s
    EXPECT_GT(sc.root().transform().position().y, -0.05f);
    EXPECT_LT(sc.root().transform().position().y, 0.3f);
}

TEST(NoTunnelling, SupercarAtTopSpeedDoesNotPassThroughAThinWall) {
    const vehicle::CarSettings& c = cars().at(5);
    CarScenario sc(c, [](engine::Scene& s) {
        flatFloor(s);
        thinQuad(s, "Wall", {-20, 0, -60}, {20, 0, -60}, {20, 6, -60}, {-20, 6, -60});
    });
    sc.settle();
    sc.car().body()->setVelocity(sc.root().transform().forward() * c.topSpeed);
    sc.drive(kFullThrottle);
    sc.seconds(2.0);
    EXPECT_GT(sc.root().transform().position().z, -60.0f);
    EXPECT_LT(sc.root().transform().position().z, -50.0f);  // it got to the wall
}

struct RideCase {
    float suspensionChange;  // m, added to every wheel's suspension distance
    float radiusChange;      // m, added to every wheel's radius
    const char* comment;
};

class RideHeight : public ::testing::TestWithParam<RideCase> {};

TEST_P(RideHeight, FollowsSuspensionDistanceAndWheelRadius) {
    const RideCase rc = GetParam();
    const vehicle::CarSettings& c = cars().at(0);
    CarScenario sc(c, flatFloor);
    sc.settle();
    const float before = sc.root().transform().position().y;
    for (engine::WheelCollider* w : sc.car().wheels) {
        w->setSuspensionDistance(w->suspensionDistance() + rc.suspensionChange);
        w->setRadius(w->radius() + rc.radiusChange);
    }
    sc.settle(2.0);
    const float after = sc.root().transform().position().y;
    // At rest the hub hangs below its mount by the suspension distance less the sag. The weight on
    // the springs does not change, so neither does the sag, and the body moves by the two changes
    // added: 0.06 + 0.04 lifts it 0.10 m.
    EXPECT_NEAR(after - before, rc.suspensionChange + rc.radiusChange, 0.01f) << rc.comment;
    EXPECT_TRUE(sc.car().isGrounded()) << rc.comment;
    EXPECT_GT(sc.root().transform().up().y, 0.9999f) << rc.comment;
}

INSTANTIATE_TEST_SUITE_P(Garage, RideHeight,
                         ::testing::Values(RideCase{0.10f, 0.0f, "longer suspension lifts the car"},
                                           RideCase{-0.08f, 0.0f, "shorter suspension lowers it"},
                                           RideCase{0.0f, 0.05f, "bigger wheels lift it"},
                                           RideCase{0.06f, 0.04f, "both add up"}));

TEST(RideHeight, FrontAndRearApartTiltTheCar) {
    CarScenario sc(cars().at(0), flatFloor);
    sc.settle();
    // Wheels 0 and 1 are the front pair, so lengthening them alone lifts the nose; with a
    // wheelbase of 2.5 m, say, 0.1 m gives atan(0.04), about 2.3 degrees.
    sc.car().wheels[0]->setSuspensionDistance(sc.car().wheels[0]->suspensionDistance() + 0.1f);
    sc.car().wheels[1]->setSuspensionDistance(sc.car().wheels[1]->suspensionDistance() + 0.1f);
    sc.settle(2.0);
    // Nose up by 0.1 m over the wheelbase.
    const float pitch = std::asin(sc.root().transform().forward().y);
    EXPECT_NEAR(pitch, std::atan(0.1f / cars().at(0).wheelBase), 0.01f);
}

TEST(CarDriving, SteeringRightTurnsRight) {
    CarScenario sc(cars().at(1), [](engine::Scene& s) { slab(s, "Floor", {0, -0.5f, 0}, {600, 1, 600}); });
    sc.settle();
    sc.drive({0.6f, 0.0f, 1.0f, false, false});
    sc.seconds(3.0);
    EXPECT_GT(sc.root().transform().position().x, 3.0f);
    EXPECT_GT(headingDegrees(sc.root()), 30.0f);
    EXPECT_TRUE(sc.car().isGrounded());
}

TEST(CarDriving, BrakePedalAtAStandstillBacksUpThePlayersCarOnly) {
    // Touch controls have no reverse pedal, so the player's brake reverses once the car stands;
    // a scripted brake only brakes.
    for (const bool player : {true, false}) {
        CarScenario sc(cars().at(0), flatFloor);
        sc.settle();
        if (player) {
            sc.car().inputSource = vehicle::InputSource::Player;
            sc.engine().input().setKey("Down", true);
        } else {
            sc.drive(kFullBrake);
        }
        sc.seconds(2.0);
        if (player) {
            // forwardSpeed is signed, so reversing reads negative; the car set off facing -Z, so
            // backing up raises z.
            EXPECT_LT(sc.car().forwardSpeed(), -3.0f);
            EXPECT_GT(sc.root().transform().position().z, 2.0f);
        } else {
            EXPECT_LT(sc.car().speed(), 0.02f);
        }
    }
}

TEST(CarDriving, BoostPushesPastTheEngineLimit) {
    const vehicle::CarSettings& c = cars().at(0);
    CarScenario sc(c, flatFloor);
    sc.settle();
    sc.car().body()->setVelocity(sc.root().transform().forward() * c.topSpeed);
    sc.drive({1.0f, 0.0f, 0.0f, false, true});
    sc.seconds(4.0);
    EXPECT_GT(sc.car().speed(), 1.05f * c.topSpeed);
    EXPECT_LE(sc.car().speed(), 1.01f * c.boostTopSpeed);
    EXPECT_TRUE(sc.car().boosting());
}

TEST(CarDriving, SameInputsFromTheSameStartGiveTheSamePoses) {
    auto run = [] {
        CarScenario sc(cars().at(7), [](engine::Scene& s) {
            slab(s, "Floor", {0, -0.5f, 0}, {600, 1, 600});
            ramp(s, -60.0f, 10.0f, 2.5f, 30.0f);
        });
        sc.settle();
        int step = 0;
        std::vector<glm::vec3> trace;
        sc.seconds(6.0, [&] {
            const float t = 0.02f * static_cast<float>(step++);
            // Full throttle for 4 s, then 0.7 brake, with steering swinging up to 0.6 either way
            // and boost between 1 s and 2 s. Inputs are worked out from the step count, not from a
            // clock, which keeps both runs the same.
            sc.drive({t < 4.0f ? 1.0f : 0.0f, t >= 4.0f ? 0.7f : 0.0f, 0.6f * std::sin(1.3f * t), t > 4.5f, t > 1.0f && t < 2.0f});
            // 25 steps are 0.5 s, so six seconds leave 12 positions to compare.
            if (step % 25 == 0) {
                trace.push_back(sc.root().transform().position());
            }
        });
        return trace;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // A tolerance here would hide small differences that could grow over a longer run.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    EXPECT_GT(std::abs(first.back().x), 1.0f);  // it did swerve
}

TEST(CarState, ReportsAndTeleportsForTheConsole) {
    CarScenario sc(cars().at(0), flatFloor);
    sc.settle();
    sc.drive(kFullThrottle);
    sc.seconds(2.0);
    ASSERT_GT(sc.car().state().speed, 5.0f);
    // Turning -90 degrees about Y takes -Z to +X, which headingDegrees reports as +90 in the check
    // further down.
    const glm::quat facingRight = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    sc.car().teleport({5.0f, 0.5f, -300.0f}, facingRight);
    vehicle::CarState s = sc.car().state();
    EXPECT_NEAR(s.position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(s.position.z, -300.0f, 1e-4f);
    EXPECT_LT(s.speed, 1e-4f);
    // The full throttle from before is still in force, so it must be cleared or the car would
    // drive off while settling.
    sc.drive({});
    sc.settle();
    // The copy in s dates from the teleport, so the state has to be fetched again.
    s = sc.car().state();
    EXPECT_TRUE(s.grounded);
    EXPECT_NEAR(s.position.x, 5.0f, 0.05f);
    EXPECT_NEAR(s.position.y, 0.0f, 0.01f);
    EXPECT_NEAR(headingDegrees(sc.root()), 90.0f, 0.5f);
    EXPECT_EQ(vehicle::CarController::findPlayer(sc.scene()), nullptr);  // scripted cars are not the player's
    sc.root().setTag("Player");
    EXPECT_EQ(vehicle::CarController::findPlayer(sc.scene()), &sc.car());
}
