// Bodies: resting, forces, teleports, rotation locks, kinematic pushes and determinism.
#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace engine;
using physics_test::ball;
using physics_test::PhysicsScene;
using physics_test::staticBox;

// The box starts tilted, so it lands on a corner or an edge and has to settle onto a face. Its
// centre then rests half a side, 0.5 m, above the floor.
TEST(Rigidbody, BoxDroppedOnFloorComesToRestWithoutJitter) {
    Object* box = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        box = &s.createObject("Box");
        box->transform().setPosition({0, 3, 0});
        box->transform().setEulerAngles({10, 20, 5});
        box->add<BoxCollider>(glm::vec3(1.0f));
        box->add<Rigidbody>(5.0f);
    });
    ps.seconds(3.0);
    const float settled = box->transform().position().y;
    EXPECT_NEAR(settled, 0.5f, 0.03f);
    float drift = 0.0f;
    // Watches one more second step by step, because comparing only the first and last heights
    // would miss a box that trembles and returns.
    for (int i = 0; i < 50; ++i) {
        ps.steps(1);
        drift = std::max(drift, std::abs(box->transform().position().y - settled));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(glm::length(box->get<Rigidbody>()->velocity()), 0.02f);
    // Upright on a face: its up axis is one of the box's axes.
    const glm::vec3 up = glm::abs(glm::inverse(box->transform().rotation()) * glm::vec3(0, 1, 0));
    // World up, seen in the box's own axes, has one component near 1 when a face lies flat. 0.999
    // allows a lean of about 2.6 degrees, and taking absolute values accepts any of the six faces.
    EXPECT_GT(std::max({up.x, up.y, up.z}), 0.999f);
}

// One way of adding a force to a 2 kg ball, with the change of speed it should cause.
struct ForceCase {
    ForceMode mode;
    float amount;
    float expectedDeltaV;
    const char* comment;
};

class AddForce : public ::testing::TestWithParam<ForceCase> {};

TEST_P(AddForce, ChangesVelocityAsItsModeSays) {
    const ForceCase c = GetParam();
    Rigidbody* rb = nullptr;
    PhysicsScene ps([&](Scene& s) {
        Object& o = ball(s, "Ball", {0, 10, 0}, 0.5f, 2.0f);
        rb = o.get<Rigidbody>();
        rb->setUseGravity(false);
    });
    ps.steps(1);
    // The call only takes effect in the next step, so the velocity is read after one more step.
    rb->addForce({c.amount, 0, 0}, c.mode);
    ps.steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f) << c.comment;
    // A force acts for one step only: the next step leaves the velocity alone.
    ps.steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f) << c.comment;
}

// Force and Acceleration are multiplied by the 0.02 s step, while Force and Impulse are divided by
// the mass: 100 × 0.02 / 2 = 1, 10 × 0.02 = 0.2, 4 / 2 = 2. VelocityChange is taken as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, AddForce,
    ::testing::Values(ForceCase{ForceMode::Force, 100.0f, 1.0f, "100 N on 2 kg for 0.02 s"},
                      ForceCase{ForceMode::Acceleration, 10.0f, 0.2f, "10 m/s² for 0.02 s"},
                      ForceCase{ForceMode::Impulse, 4.0f, 2.0f, "4 N·s on 2 kg"},
                      ForceCase{ForceMode::VelocityChange, 3.0f, 3.0f, "3 m/s, mass ignored"}));

TEST(Rigidbody, TeleportByTransformMovesBodyAndClearsItsVelocity) {
    Object* o = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
        o = &ball(s, "Ball", {0, 0.5f, 0});
    });
    Rigidbody& rb = *o->get<Rigidbody>();
    ps.steps(5);
    rb.setVelocity({8, 0, 0});
    ps.steps(10);
    // Makes sure that the ball is really rolling; otherwise the check for a cleared velocity would
    // pass for nothing.
    ASSERT_GT(rb.velocity().x, 5.0f);
    o->transform().setPosition({-50, 0.5f, 3});
    ps.steps(1);
    EXPECT_NEAR(o->transform().position().x, -50.0f, 0.01f);
    EXPECT_NEAR(o->transform().position().z, 3.0f, 0.01f);
    // The old 8 m/s must not carry on from the new place. The small allowance leaves room for what
    // the one step itself adds.
    EXPECT_LT(glm::length(rb.velocity()), 0.2f);

    // Velocity given after the move is kept.
    o->transform().setPosition({40, 0.5f, 0});
    // The order matters: the velocity is set after the move but before the step that picks the
    // move up, and that step must not wipe it.
    rb.setVelocity({0, 0, -6});
    ps.steps(1);
    EXPECT_NEAR(rb.velocity().z, -6.0f, 0.3f);
    EXPECT_NEAR(o->transform().position().x, 40.0f, 0.01f);
}

TEST(Rigidbody, WritesItsPoseBackWithoutCountingItAsAMove) {
    Object* o = nullptr;
    PhysicsScene ps([&](Scene& s) { o = &ball(s, "Ball", {0, 5, 0}); });
    const std::uint64_t before = o->transform().version();
    // The ball falls for 20 steps, yet its transform's version must stay the same. The height
    // check is tight as well: adding gravity to the speed before each move would drop it 9.8 ×
    // 0.02² × 210 = 0.82 m, to about 4.18, outside the 0.03 allowed around 4.22.
    ps.steps(20);
    EXPECT_EQ(o->transform().version(), before);
    // 0.4 s of free fall: 0.78 m down at 3.9 m/s.
    EXPECT_NEAR(o->transform().position().y, 4.22f, 0.03f);
    EXPECT_NEAR(o->get<Rigidbody>()->velocity().y, -3.92f, 0.03f);
}

// A set of locked axes, with whether the body should still pitch about its own X and yaw about its
// own Y.
struct LockCase {
    RigidbodyConstraints constraints;
    bool pitches;
    bool yaws;
    const char* comment;
};

class RotationLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(RotationLocks, HoldUnderTorqueAndImpacts) {
    const LockCase c = GetParam();
    Object* o = nullptr;
    // With this starting turn the body's X and the world's X differ, so a lock wrongly applied in
    // world axes would let the car pitch and fail the test.
    const glm::quat start = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // body X is world -Z
    PhysicsScene ps([&](Scene& s) {
        o = &s.createObject("Car");
        o->transform().setPosition({0, 5, 0});
        o->transform().setRotation(start);
        o->add<BoxCollider>(glm::vec3(2, 1, 4));
        auto& rb = o->add<Rigidbody>(1000.0f);
        rb.setUseGravity(false);
        rb.setConstraints(c.constraints);
    });
    Rigidbody& rb = *o->get<Rigidbody>();
    float maxPitchRate = 0.0f;
    for (int i = 0; i < 25; ++i) {
        // A twist about its own X and a push on the nose would both pitch it.
        rb.addTorque(o->transform().right() * 20000.0f);
        // Lifting with 8000 N at 2 m ahead gives 16,000 N·m about the body's X, in the same sense
        // as the 20,000 N·m twist. The two add up and do not cancel.
        rb.addForceAtPosition(o->transform().up() * 8000.0f, o->transform().position() + o->transform().forward() * 2.0f);
        ps.steps(1);
        // The angular velocity is in world axes; the inverse rotation brings it into the body's
        // axes, where x is the pitch rate.
        const glm::vec3 bodyW = glm::inverse(o->transform().rotation()) * rb.angularVelocity();
        maxPitchRate = std::max(maxPitchRate, std::abs(bodyW.x));
    }
    // The nose direction relative to the starting pose: (0, 0, -1) while nothing has turned, so a
    // y other than 0 means that it has pitched.
    const glm::vec3 forward = glm::inverse(start) * o->transform().rotation() * glm::vec3(0, 0, -1);
    // Comparing two bools checks both ways: a locked body must not pitch, and a free one must.
    EXPECT_EQ(std::abs(forward.y) > 0.01f, c.pitches) << c.comment << " forward.y=" << forward.y;
    EXPECT_EQ(maxPitchRate > 0.01f, c.pitches) << c.comment << " rate=" << maxPitchRate;
    // Stops what the first half set spinning, so that the second half measures only the yaw
    // torque.
    rb.setAngularVelocity(glm::vec3(0.0f));
    for (int i = 0; i < 25; ++i) {
        rb.addTorque(o->transform().up() * 20000.0f);
        ps.steps(1);
    }
    const glm::vec3 bodyW = glm::inverse(o->transform().rotation()) * rb.angularVelocity();
    EXPECT_EQ(bodyW.y > 0.1f, c.yaws) << c.comment << " yaw rate=" << bodyW.y;
    if (c.constraints == RigidbodyConstraints::FreezeRotation) {
        // A quaternion and its negative are the same rotation, hence the absolute value; a dot
        // product of 1 means that the car has not turned at all.
        EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), start)), 1.0f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, RotationLocks,
    ::testing::Values(LockCase{RigidbodyConstraints::None, true, true, "free body turns both ways"},
                      LockCase{RigidbodyConstraints::FreezeRotationX, false, true, "pitch locked in the body's axes, yaw free"},
                      LockCase{RigidbodyConstraints::FreezeRotation, false, false, "no rotation at all"}));

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Object* pusher = nullptr;
    Object* crate = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, 0}, {100, 1, 100});
        pusher = &s.createObject("Pusher");
        pusher->transform().setPosition({-3, 1, 0});
        pusher->add<BoxCollider>(glm::vec3(1, 2, 2));
        // Kinematic: the test moves the pusher through its transform, and contact with the crate
        // must not hold it back.
        pusher->add<Rigidbody>().setKinematic(true);
        crate = &s.createObject("Crate");
        crate->transform().setPosition({0, 0.5f, 0});
        crate->add<BoxCollider>(glm::vec3(1));
        crate->add<Rigidbody>(10.0f);
    });
    ps.steps(10);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().translate({0.04f, 0, 0});  // 2 m/s
        ps.steps(1);
    }
    // 100 moves of 0.04 m take it from -3 to exactly 1, with the crate in the way for the later
    // part.
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at x = 1.5, so a crate half a metre deep from its centre to
    // that face should be near 2 or beyond. One that was passed through would still be near 0.
    EXPECT_GT(crate->transform().position().x, 1.4f);
    // Nobody sets this velocity; it comes from the moves, 0.04 m in 0.02 s.
    EXPECT_NEAR(pusher->get<Rigidbody>()->velocity().x, 2.0f, 0.05f);
}

TEST(Rigidbody, StaticColliderFollowsItsObject) {
    Object* wall = nullptr;
    PhysicsScene ps([&](Scene& s) { wall = &staticBox(s, "Wall", {0, 0, -10}, {4, 4, 1}); });
    ps.steps(1);
    auto hit = ps.world().raycast({0, 0, 0}, {0, 0, -1}, 50);
    ASSERT_TRUE(hit);
    // The wall is 1 m thick, so its near face is half a metre in front of its centre: 10 - 0.5 =
    // 9.5, and 19.5 after the move.
    EXPECT_NEAR(hit->distance, 9.5f, 0.01f);
    wall->transform().setPosition({0, 0, -20});
    ps.steps(1);
    hit = ps.world().raycast({0, 0, 0}, {0, 0, -1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 0.01f);
    EXPECT_EQ(&hit->collider->object(), wall);
}

TEST(Raycast, SkipsTriggersAndIgnoredBodiesAndNamesCompoundChildren) {
    Object* car = nullptr;
    Object* cabin = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, 0}, {50, 1, 50});
        staticBox(s, "Zone", {0, 2, 0}, {4, 1, 4}, true);
        car = &s.createObject("Car");
        car->transform().setPosition({10, 1, 0});
        car->add<BoxCollider>(glm::vec3(2, 0.5f, 4));
        car->add<Rigidbody>(1000.0f).setKinematic(true);
        cabin = &s.createObject("Cabin", car);
        cabin->transform().setLocalPosition({0, 1, 0});
        cabin->add<BoxCollider>(glm::vec3(1.5f, 1, 2));
    });
    ps.steps(1);
    // The default filter passes through the zone, which hangs between y = 1.5 and 2.5, and reaches
    // the floor below it.
    auto down = ps.world().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider->object().name(), "Floor");
    EXPECT_NEAR(down->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(down->rigidbody, nullptr);

    // The first filter field lets rays hit triggers; the second names a body to ignore.
    auto zone = ps.world().raycast({0, 10, 0}, {0, -1, 0}, 20, RaycastFilter{true, nullptr});
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->collider->object().name(), "Zone");

    auto onCar = ps.world().raycast({10, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(onCar);
    // The cabin's top is at 1 + 1 + 0.5 = 2.5, above the car box's top at 1.25, so it is hit
    // first. The hit gives the child as the collider's object but the car's body as the rigidbody.
    EXPECT_EQ(&onCar->collider->object(), cabin);
    EXPECT_EQ(onCar->rigidbody, car->get<Rigidbody>());
    EXPECT_NEAR(onCar->point.y, 2.5f, 1e-3f);

    // Ignoring the body skips both of its colliders, the cabin's included.
    auto through = ps.world().raycast({10, 10, 0}, {0, -1, 0}, 20, RaycastFilter{false, car->get<Rigidbody>()});
    ASSERT_TRUE(through);
    EXPECT_EQ(through->collider->object().name(), "Floor");
    EXPECT_FALSE(ps.world().raycast({0, 10, 0}, {0, 1, 0}, 20));
}

TEST(SphereCast, StopsARadiusShortOfWhatItMeetsWhereARayWouldPassBeside) {
    Object* car = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Wall", {0, 0, -10}, {4, 4, 1});
        staticBox(s, "Post", {1.3f, 0, -5}, {1, 4, 1});  // its face 0.8 m beside the line
        staticBox(s, "Zone", {0, 0, -3}, {4, 4, 1}, true);
        car = &s.createObject("Car");
        car->transform().setPosition({0, 0, -2});
        car->add<BoxCollider>(glm::vec3(1, 1, 1));
        car->add<Rigidbody>().setKinematic(true);
    });
    ps.steps(1);
    // Leaves triggers out and ignores the car, which stands right in the path of the casts.
    const RaycastFilter passCar{false, car->get<Rigidbody>()};
    EXPECT_EQ(ps.world().raycast({0, 0, 0}, {0, 0, -1}, 50, passCar)->collider->object().name(), "Wall");
    auto thin = ps.world().sphereCast({0, 0, 0}, 0.5f, {0, 0, -1}, 50, passCar);
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->collider->object().name(), "Wall");
    // The distance is that of the sphere's centre when it touches: the wall's face is at 9.5, less
    // the radius of 0.5.
    EXPECT_NEAR(thin->distance, 9.0f, 0.05f);
    auto wide = ps.world().sphereCast({0, 0, 0}, 1.0f, {0, 0, -1}, 50, passCar);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->collider->object().name(), "Post");
    // The post's edge is 0.8 m beside the line and 4.5 m ahead. A sphere of radius 1 touches it
    // when its centre is sqrt(1 - 0.64) = 0.6 m short of that, at about 3.9 m.
    EXPECT_LT(wide->distance, 5.0f);
    auto onCar = ps.world().sphereCast({0, 0, 0}, 0.5f, {0, 0, -1}, 50);
    ASSERT_TRUE(onCar);
    EXPECT_EQ(onCar->rigidbody, car->get<Rigidbody>());
    EXPECT_FALSE(ps.world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50));
    // The sphere would need 9 m to touch the wall, so a reach of 8.5 m finds nothing.
    EXPECT_FALSE(ps.world().sphereCast({0, 0, 0}, 0.5f, {0, 0, -1}, 8.5f, passCar)) << "short of the wall";
}

TEST(Raycast, IsExactOnLongBoxesAndSpheres) {
    // Wheel rays ride on these: a centimetre of error is a bump at every step.
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, -1100}, {40, 1, 2400});
        s.createObject("Ball").transform().setPosition({10, 5, -1000});
        s.findPath("Ball")->add<SphereCollider>(2.0f);
    });
    ps.steps(1);
    float worst = 0.0f;
    for (int i = 0; i < 50; ++i) {
        // The start points run diagonally from z = 90 to z = -2213, almost the whole 2400 m of
        // floor, so rounding that grows with distance from the box's centre would show. They start
        // 0.5 m up with a reach of 0.6 m.
        const glm::vec3 from(-15.0f + 0.6f * static_cast<float>(i), 0.5f, 90.0f - 47.0f * static_cast<float>(i));
        auto hit = ps.world().raycast(from, {0, -1, 0}, 0.6f);
        ASSERT_TRUE(hit) << i;
        worst = std::max(worst, std::abs(hit->point.y));
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
    }
    EXPECT_LT(worst, 1e-4f);
    auto ball = ps.world().raycast({0, 5, -1000}, {1, 0, 0}, 20);
    ASSERT_TRUE(ball);
    // The ball's centre is 10 m away and its radius is 2 m, so the surface is met at 8 m.
    EXPECT_NEAR(ball->distance, 8.0f, 1e-4f);
    EXPECT_NEAR(ball->normal.x, -1.0f, 1e-4f);
    // A ray starting inside a shape does not see it from behind.
    auto inside = ps.world().raycast({10, 5, -1000}, {0, 1, 0}, 1.5f);
    // The ray starts at the ball's centre and its 1.5 m end inside the 2 m radius, so a hit here
    // could only come from counting the starting point as one.
    EXPECT_FALSE(inside);
}

TEST(MeshCollider, BoxSlidesOverTriangleSeamsWithoutCatching) {
    Object* box = nullptr;
    PhysicsScene ps([&](Scene& s) {
        // A flat 40 m strip of 0.5 m quads, the way track pieces are built.
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> idx;
        for (int i = 0; i <= 80; ++i) {
            const float z = -0.5f * static_cast<float>(i);
            v.push_back({-3, 0, z});
            v.push_back({3, 0, z});
        }
        for (std::uint32_t i = 0; i < 80; ++i) {
            const std::uint32_t a = 2 * i;
            // Each cross row has two vertices, so quad i starts at 2i; quad 0 gives 0, 1, 2 and 1,
            // 3, 2, both facing up.
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        s.createObject("Road").add<MeshCollider>().setMesh(v, idx);
        box = &s.createObject("Box");
        // Its height puts the underside exactly on the road, so the hop and tilt below are
        // measured from rest.
        box->transform().setPosition({0.3f, 0.25f, -1});
        box->add<BoxCollider>(glm::vec3(1.0f, 0.5f, 1.0f));
        box->add<Rigidbody>(10.0f);
    });
    ps.steps(5);
    box->get<Rigidbody>()->setVelocity({0, 0, -12});
    float maxTilt = 0.0f;
    float maxHop = 0.0f;
    for (int i = 0; i < 150; ++i) {
        ps.steps(1);
        // 0 when upright, growing as the box leans whichever way it tips.
        maxTilt = std::max(maxTilt, 1.0f - box->transform().up().y);
        maxHop = std::max(maxHop, box->transform().position().y - 0.25f);
    }
    // Friction 0.36 stops 12 m/s in about 20 m; a box catching on inner edges tips and stops early.
    EXPECT_LT(box->transform().position().z, -18.0f);
    EXPECT_LT(maxTilt, 1e-3f);
    EXPECT_LT(maxHop, 0.01f);
    // Gliding straight over the slanted seams must not push the box sideways.
    EXPECT_NEAR(box->transform().position().x, 0.3f, 0.02f);
}

TEST(MeshCollider, RejectsIndicesThatDoNotFormTriangles) {
    PhysicsScene ps([&](Scene& s) {
        // Three vertices allow only the indices 0 to 2, so the 7 has to be refused.
        s.createObject("Bad").add<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    });
    ps.steps(1);
    EXPECT_TRUE(Log::contains("do not form triangles"));
    // The ray aims at a point that a triangle of the three vertices would cover, so a miss shows
    // that no shape was made.
    EXPECT_FALSE(ps.world().raycast({0.2f, 1, 0.2f}, {0, -1, 0}, 5));
}

TEST(PhysicsWorld, SameStartGivesTheSamePoses) {
    // Builds a fresh engine and scene for each run, so nothing carries over from the first to the
    // second.
    auto run = []() {
        std::vector<glm::vec3> out;
        std::vector<Object*> balls;
        PhysicsScene ps([&](Scene& s) {
            staticBox(s, "Floor", {0, -0.5f, 0}, {50, 1, 50});
            for (int i = 0; i < 12; ++i) {
                // Small sideways offsets make the stack of twelve topple, giving many contacts
                // whose order could change the result.
                Object& b = ball(s, "Ball" + std::to_string(i), {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
                balls.push_back(&b);
            }
        });
        ps.seconds(3.0);
        for (Object* b : balls) {
            // Positions are copied out here because the scene, and the balls with it, ends when
            // the lambda returns.
            out.push_back(b->transform().position());
        }
        return out;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without a tolerance: the smallest difference in one step would grow
        // through the later contacts.
        EXPECT_EQ(first[i], second[i]) << "ball " << i;
    }
    // The pile actually moved things around (not a trivially equal result).
    EXPECT_GT(std::abs(first[5].x - 0.6f) + std::abs(first[5].z), 0.05f);
}
