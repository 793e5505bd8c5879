// A car on a course: triggers on the road, a switched-off one, the fail plane, rotation locks in flight.
#include "VehicleTestSupport.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vehicle_test;

namespace {

// Drives a simulated car down a course and compares what it touched with what should have
// happened, then launches it off a ramp with parts of its rotation locked. The contact checks rest
// on event strings that recorders gather, in order of arrival, on both the car and the course
// pieces; the setup lambdas attach them and the lists are read once the run is over. The lock
// tests instead sample angular velocity step by step in flight.
class Recorder : public engine::Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(engine::Collider& other) override { events.push_back("enter " + other.bodyObject().name()); }
    void onTriggerExit(engine::Collider& other) override { events.push_back("exit " + other.bodyObject().name()); }
    void onCollisionEnter(const engine::Collision& c) override { events.push_back("hit " + c.object().name()); }
};

// The box is centred at 1.5 and 3 high, so it stands on the road surface at y = 0, and it spans
// the road's 12 m width: a car staying on the road cannot pass beside it.
engine::Object& volume(engine::Scene& s, const std::string& name, float z, bool on) {
    engine::Object& o = s.createObject(name);
    o.transform().setPosition({0.0f, 1.5f, z});
    auto& box = o.add<engine::BoxCollider>(glm::vec3(12.0f, 3.0f, 2.0f));
    box.setTrigger(true);
    box.setEnabled(on);
    o.add<Recorder>();
    return o;
}

int count(const std::vector<std::string>& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

}  // namespace

TEST(CarOnCourse, EntersRoadTriggersOnceSkipsSwitchedOffOnesAndHitsTheFailPlane) {
    engine::Object* gate = nullptr;
    engine::Object* coin = nullptr;
    engine::Object* fail = nullptr;
    CarScenario sc(
        cars().at(4),
        [&](engine::Scene& s) {
            slab(s, "Road", {0, -0.5f, -90}, {12, 1, 200});  // ends at z = -190
            gate = &volume(s, "Gate", -40.0f, true);
            coin = &volume(s, "Coin", -70.0f, false);
            fail = &slab(s, "FailPlane", {0, -30, -200}, {400, 1, 600});
            fail->setTag("fail");
            fail->add<Recorder>();
        },
        [](engine::Scene&, vehicle::CarParts& car) {
            car.root->setTag("Player");
            car.root->add<Recorder>();
        });
    engine::Object& car = sc.root();
    sc.settle();
    sc.drive({1.0f, 0.0f, 0.0f, false, false});
    // Nine seconds must cover the drive past z = -190 and the fall to the plane's top at y =
    // -29.5, which takes about 2.5 s under normal gravity.
    sc.seconds(9.0);
    ASSERT_LT(car.transform().position().z, -190.0f);
    const auto& carEvents = car.get<Recorder>()->events;
    // Comparing the whole list fixes the order too and rejects a second enter for the same pass.
    EXPECT_EQ(gate->get<Recorder>()->events, (std::vector<std::string>{"enter Car", "exit Car"}));
    EXPECT_EQ(count(carEvents, "enter Gate"), 1);
    EXPECT_EQ(count(carEvents, "exit Gate"), 1);
    EXPECT_TRUE(coin->get<Recorder>()->events.empty());
    EXPECT_EQ(count(carEvents, "enter Coin"), 0);
    EXPECT_EQ(count(carEvents, "hit FailPlane"), 1);
    EXPECT_EQ(fail->get<Recorder>()->events, (std::vector<std::string>{"hit Car"}));
    // The road never counts as a collision: the car rode it on its wheels.
    EXPECT_EQ(count(carEvents, "hit Road"), 0);
}

struct LockCase {
    engine::RigidbodyConstraints constraints;
    bool pitchesInFlight;  // turns about its own X axis
    const char* comment;
};

class CarRotationLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(CarRotationLocks, HoldThroughAJump) {
    const LockCase lc = GetParam();
    CarScenario sc(
        cars().at(0),
        [](engine::Scene& s) {
            slab(s, "Floor", {0, -0.5f, -200}, {40, 1, 500});
            std::vector<glm::vec3> v = {{-4, 0, -40}, {4, 0, -40}, {-4, 4, -55}, {4, 4, -55}, {-4, 0, -55}, {4, 0, -55}};
            // The first two triangles form the slope, 4 m up over 15 m or about 15 degrees; the
            // other two close the drop behind the lip at z = -55.
            s.createObject("Ramp").add<engine::MeshCollider>().setMesh(v, {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4});
        },
        {}, glm::vec3(0, 0, -10));
    sc.settle();
    sc.car().body()->setConstraints(lc.constraints);
    const glm::quat before = sc.root().transform().rotation();
    sc.car().body()->setVelocity(sc.root().transform().forward() * 25.0f);
    sc.drive({0.4f, 0.0f, 0.0f, false, false});
    // Fly: from the moment the last wheel leaves the ramp, half a second.
    int guard = 0;
    // Wheels can lose contact before the lip, so the position test is needed too. The guard ends
    // the wait after 200 steps, and reaching it fails the assertion below.
    while (!(sc.root().transform().position().z < -56.0f && sc.car().wheelsOnGround() == 0) && guard++ < 200) {
        sc.steps(1);
    }
    ASSERT_LT(guard, 200);
    float pitchRate = 0.0f;
    sc.seconds(0.5, [&] {
        // Angular velocity comes in world axes; the inverse rotation brings it into the car's own,
        // where x is pitch.
        const glm::vec3 local = glm::inverse(sc.root().transform().rotation()) * sc.car().body()->angularVelocity();
        pitchRate = std::max(pitchRate, std::abs(local.x));
    });
    EXPECT_EQ(sc.car().wheelsOnGround(), 0) << lc.comment;
    EXPECT_EQ(pitchRate > 0.05f, lc.pitchesInFlight) << lc.comment << ": " << pitchRate << " rad/s";
    if (lc.constraints == engine::RigidbodyConstraints::FreezeRotation) {
        // A quaternion and its negative are the same rotation, so the absolute dot product is 1
        // for an unchanged pose.
        EXPECT_NEAR(std::abs(glm::dot(before, sc.root().transform().rotation())), 1.0f, 1e-6f) << lc.comment;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, CarRotationLocks,
    ::testing::Values(LockCase{engine::RigidbodyConstraints::None, true, "free: the nose comes down in the air"},
                      LockCase{engine::RigidbodyConstraints::FreezeRotationX, false, "no turning about its own pitch axis"},
                      LockCase{engine::RigidbodyConstraints::FreezeRotation, false, "the car keeps its start pose throughout"}));
