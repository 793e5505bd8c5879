// What a query's sync pushes to the broadphase: only standalone colliders whose pose changed,
// and queries still see every move game code made.
#include "PhysicsTestSupport.h"

#include "engine/physics/CylinderCollider.h"

#include <gtest/gtest.h>

#include <string>

using physics_test::PhysicsScene;
using physics_test::staticBox;

namespace {

// Forty still trigger boxes and a still kinematic body carrying a trigger, as a course holds
// pick-ups and a moving prop holds its zone.
struct StillCourse {
    engine::Object* prop = nullptr;
    engine::Object* wall = nullptr;
    PhysicsScene run{[this](engine::Scene& s) {
        for (int i = 0; i < 40; ++i) {
            staticBox(s, "Pick" + std::to_string(i), {static_cast<float>(i) * 3.0f, 1.0f, 0.0f}, glm::vec3(1.0f), true);
        }
        wall = &staticBox(s, "Wall", {0.0f, 1.0f, -10.0f}, {4.0f, 2.0f, 1.0f});
        prop = &s.createObject("Prop");
        prop->transform().setPosition({0.0f, 1.0f, 10.0f});
        prop->add<engine::BoxCollider>(glm::vec3(2.0f));
        prop->add<engine::Rigidbody>(1.0f).setKinematic(true);
        engine::Object& zone = s.createObject("Zone", prop);
        zone.add<engine::BoxCollider>(glm::vec3(3.0f)).setTrigger(true);
    }};
    engine::PhysicsWorld& world() { return run.world(); }
    std::optional<engine::RaycastHit> down(float x, float z, bool triggers = false) {
        engine::RaycastFilter filter;
        filter.hitTriggers = triggers;
        return world().raycast({x, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 40.0f, filter);
    }
};

}  // namespace

TEST(PhysicsSync, QueriesPushNothingWhenNothingMoved) {
    StillCourse c;
    c.run.steps(3);
    const std::uint64_t before = c.world().boundsPushed();
    for (int i = 0; i < 20; ++i) {
        c.down(0.0f, static_cast<float>(i));
    }
    c.run.steps(3);
    EXPECT_EQ(c.world().boundsPushed(), before) << "the still prop's riding zone was pushed again";
}

TEST(PhysicsSync, AQueryStillSeesWhatGameCodeMovedAndPushesOnlyThat) {
    StillCourse c;
    c.run.steps(3);
    ASSERT_TRUE(c.down(0.0f, -10.0f).has_value());
    const std::uint64_t before = c.world().boundsPushed();

    c.wall->transform().setPosition({30.0f, 1.0f, -10.0f});
    EXPECT_FALSE(c.down(0.0f, -10.0f).has_value()) << "the wall has left";
    const auto moved = c.down(30.0f, -10.0f);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(&moved->collider->object(), c.wall);
    EXPECT_EQ(c.world().boundsPushed(), before + 1);

    // The prop's riding zone follows its body; the body is kinematic, so it moves at the next step.
    c.prop->transform().setPosition({60.0f, 1.0f, 10.0f});
    c.run.steps(1);
    const auto zone = c.down(60.0f, 10.0f, true);
    ASSERT_TRUE(zone.has_value());
    EXPECT_FLOAT_EQ(zone->point.y, 2.5f) << "the zone's top, not the prop's";
    EXPECT_GT(c.world().boundsPushed(), before + 1);
}

TEST(PhysicsSync, AnUprightCylinderIsHitOnItsRimWhateverItsTurn) {
    PhysicsScene run([](engine::Scene& s) {
        engine::Object& o = s.createObject("Coin");
        o.transform().setPosition({0.0f, 1.0f, 0.0f});
        o.add<engine::CylinderCollider>(1.25f, 2.0f);
    });
    run.steps(1);
    for (float x : {0.0f, 0.9f, 1.2f}) {
        const auto hit = run.world().raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_NEAR(hit->point.y, 2.0f, 0.01f) << x;
    }
    EXPECT_FALSE(run.world().raycast({1.3f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f).has_value());
}
