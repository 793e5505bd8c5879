// Trigger and collision events: once per entry, both sides, switched-off colliders, destroyed objects.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using physics_test::ball;
using physics_test::ContactRecorder;
using physics_test::PhysicsScene;
using physics_test::staticBox;

namespace {

// A ball rolling at 6 m/s along +X across a 2 m trigger at x = 5, without gravity.
struct PassThrough {
    // These pointers are filled by build() and refer to objects and components held by the scene,
    // so read them only while the PhysicsScene that ran build() still exists.
    Object* zone = nullptr;
    Object* ballObject = nullptr;
    ContactRecorder* zoneEvents = nullptr;
    ContactRecorder* ballEvents = nullptr;

    // Must run inside the PhysicsScene build callback. The ball touches the trigger while its
    // centre is between x = 3.6 and x = 6.4, since the zone spans 4 to 6 and the radius is 0.4. At
    // 0.12 m per step, a test can work out from the step count where the ball is.
    void build(Scene& s) {
        zone = &staticBox(s, "Zone", {5, 0, 0}, {2, 2, 2}, true);
        zoneEvents = &zone->add<ContactRecorder>();
        ballObject = &ball(s, "Ball", {0, 0, 0}, 0.4f);
        ballEvents = &ballObject->add<ContactRecorder>();
        auto* rb = ballObject->get<Rigidbody>();
        // Without gravity the ball keeps y = 0 and a steady 6 m/s, which the step arithmetic of
        // the tests relies on.
        rb->setUseGravity(false);
        rb->setVelocity({6, 0, 0});
    }
};

}  // namespace

TEST(TriggerEvents, BodyPassingThroughIsEnteredOnceAndExitedOnceOnBothSides) {
    PassThrough t;
    PhysicsScene ps([&](Scene& s) { t.build(s); });
    // 2.5 s is 125 steps of 0.12 m, so the ball ends near x = 15, well clear of the zone.
    ps.seconds(2.5);
    EXPECT_GT(t.ballObject->transform().position().x, 10.0f);
    EXPECT_EQ(t.zoneEvents->enters, 1);
    EXPECT_EQ(t.zoneEvents->exits, 1);
    EXPECT_EQ(t.ballEvents->enters, 1);
    EXPECT_EQ(t.ballEvents->exits, 1);
    // About (2 + 0.8) m / 6 m/s = 0.47 s inside, minus the entering step.
    EXPECT_NEAR(t.zoneEvents->stays, 23, 4);
    // The exact list also fixes the order and the names: one side hears the ball, the other hears
    // the zone. Stays add no line to it.
    EXPECT_EQ(t.zoneEvents->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(t.ballEvents->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_NEAR(t.ballObject->get<Rigidbody>()->velocity().x, 6.0f, 1e-3f);  // a trigger pushes nothing
}

// The collider is switched off during the build, before any step has run, so no pair may ever
// form. The counters only go up, so a sum of 0 means that all three are 0.
TEST(TriggerEvents, SwitchedOffColliderIsNeverEntered) {
    PassThrough t;
    PhysicsScene ps([&](Scene& s) {
        t.build(s);
        t.zone->get<BoxCollider>()->setEnabled(false);
    });
    ps.seconds(2.5);
    EXPECT_EQ(t.zoneEvents->enters + t.zoneEvents->stays + t.zoneEvents->exits, 0);
    EXPECT_EQ(t.ballEvents->enters + t.ballEvents->stays + t.ballEvents->exits, 0);
}

TEST(TriggerEvents, SwitchingOffInsideExitsOnceAndSwitchingOnEntersAfresh) {
    PassThrough t;
    PhysicsScene ps([&](Scene& s) { t.build(s); });
    ps.seconds(0.8);  // ball center near x = 4.8, inside
    ASSERT_EQ(t.zoneEvents->enters, 1);
    // The ball is still well inside, so an exit in the next step can only come from the switch.
    // Both sides must hear it, the one that was switched off included.
    t.zone->get<BoxCollider>()->setEnabled(false);
    ps.steps(1);
    EXPECT_EQ(t.ballEvents->exits, 1);
    EXPECT_EQ(t.zoneEvents->exits, 1);
    const int staysWhenOff = t.zoneEvents->stays;
    ps.steps(3);
    EXPECT_EQ(t.zoneEvents->stays, staysWhenOff);
    // 44 steps have run, which puts the centre near x = 5.28. Two more bring it to about 5.52,
    // still short of 6.4, so the second enter comes from switching on inside the zone and not from
    // crossing its edge.
    t.zone->get<BoxCollider>()->setEnabled(true);
    ps.steps(2);
    EXPECT_EQ(t.ballEvents->enters, 2);
    // Another 100 steps carry the ball out of the far side, so the second exit is an ordinary one,
    // and no third enter may follow.
    ps.seconds(2.0);
    EXPECT_EQ(t.ballEvents->exits, 2);
    EXPECT_EQ(t.ballEvents->enters, 2);
}

// A coin: switches its own collider off when something enters it.
class SwitchOffOnEnter : public Component {
public:
    int enters = 0;
    void onTriggerEnter(Collider& /*other*/) override {
        ++enters;
        // The collider changes while its own enter event is being delivered, so the physics step
        // has to cope with a pair that is switched off in the middle of a callback.
        object().get<BoxCollider>()->setEnabled(false);
    }
};

TEST(TriggerEvents, ColliderSwitchedOffInItsEnterHandlerActsOnce) {
    PassThrough t;
    SwitchOffOnEnter* coin = nullptr;
    PhysicsScene ps([&](Scene& s) {
        t.build(s);
        // The coin sits on the zone beside the recorder that build() added, so both components
        // hear the same enter.
        coin = &t.zone->add<SwitchOffOnEnter>();
    });
    ps.seconds(2.5);
    EXPECT_EQ(coin->enters, 1);
    // The ball still gets a matched enter and exit, although the zone was gone before the first
    // stay could be sent.
    EXPECT_EQ(t.ballEvents->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_EQ(t.ballEvents->stays, 0);
}

TEST(TriggerEvents, DeactivatingOrDestroyingTheBodyExitsTheTrigger) {
    // Both ways of removing the body run the same checks; the flag is streamed into the first one
    // to show which run failed.
    for (const bool destroy : {false, true}) {
        PassThrough t;
        PhysicsScene ps([&](Scene& s) { t.build(s); });
        ps.seconds(0.8);
        ASSERT_EQ(t.zoneEvents->enters, 1);
        if (destroy) {
            t.ballObject->destroy();
        } else {
            t.ballObject->setActive(false);
        }
        ps.steps(1);
        // Only the zone's recorder is read from here on, because the ball's own recorder goes away
        // with a destroyed ball. After 41 steps the ball would be near x = 4.92, still inside, so
        // the exit comes from its removal. The recorded line shows that the ball could still be
        // named at that moment.
        EXPECT_EQ(t.zoneEvents->events, (std::vector<std::string>{"enter Ball", "exit Ball"})) << destroy;
        const int stays = t.zoneEvents->stays;
        ps.steps(10);
        EXPECT_EQ(t.zoneEvents->stays, stays);
        EXPECT_EQ(t.zoneEvents->events.size(), 2u);
    }
}

// The body moves 8 m/s towards a zone spanning x = 7 to 9. The nose touches it after 5 m and
// leaves after 8 m, while the car's own box is inside from 6 m to 10 m. The event pair therefore
// has to span both colliders: enter with the first one in, exit with the last one out.
TEST(TriggerEvents, BodyOfSeveralCollidersEntersOnceAndItsObjectHearsIt) {
    Object* zone = nullptr;
    Object* car = nullptr;
    Object* nose = nullptr;
    PhysicsScene ps([&](Scene& s) {
        zone = &staticBox(s, "Zone", {8, 0, 0}, {2, 3, 3}, true);
        zone->add<ContactRecorder>();
        car = &s.createObject("Car");
        car->add<BoxCollider>(glm::vec3(2, 0.6f, 1.5f));
        nose = &s.createObject("Nose", car);
        nose->transform().setLocalPosition({1.5f, 0.5f, 0});
        nose->add<BoxCollider>(glm::vec3(1, 0.5f, 1));
        nose->add<ContactRecorder>();
        auto& rb = car->add<Rigidbody>(800.0f);
        rb.setUseGravity(false);
        rb.setVelocity({8, 0, 0});
        car->add<ContactRecorder>();
    });
    ps.seconds(2.5);
    EXPECT_EQ(zone->get<ContactRecorder>()->events, (std::vector<std::string>{"enter Car", "exit Car"}));
    EXPECT_EQ(car->get<ContactRecorder>()->enters, 1);
    EXPECT_EQ(car->get<ContactRecorder>()->exits, 1);
    // The nose has no Rigidbody of its own, so its box counts as part of the car's body.
    EXPECT_EQ(car->get<Rigidbody>()->colliders().size(), 2u);
}

// The zone lies right across the floor, but neither object has a Rigidbody, so the overlap must
// raise no event.
TEST(TriggerEvents, NothingHappensBetweenStaticColliders) {
    Object* zone = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, 0, 0}, {10, 1, 10});
        zone = &staticBox(s, "Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->add<ContactRecorder>();
    });
    ps.steps(10);
    EXPECT_TRUE(zone->get<ContactRecorder>()->events.empty());
}

TEST(CollisionEvents, FallOntoFailPlaneBeginsOneCollisionOnBothSides) {
    Object* plane = nullptr;
    Object* car = nullptr;
    PhysicsScene ps([&](Scene& s) {
        plane = &staticBox(s, "FailPlane", {0, -20, 0}, {100, 1, 100});
        plane->setTag("fail");
        plane->add<ContactRecorder>();
        car = &s.createObject("Car");
        car->setTag("Player");
        car->transform().setPosition({0, 2, 0});
        car->add<BoxCollider>(glm::vec3(1.8f, 1, 4));
        car->add<Rigidbody>(1200.0f);
        car->add<ContactRecorder>();
    });
    // The car's underside starts at 1.5 and the plane's top is at -19.5, a fall of 21 m taking
    // about 2.1 s. The rest of the 4 s checks that lying on the plane does not begin a second
    // collision.
    ps.seconds(4.0);
    auto& carEvents = *car->get<ContactRecorder>();
    auto& planeEvents = *plane->get<ContactRecorder>();
    EXPECT_EQ(carEvents.collisions, 1);
    EXPECT_EQ(planeEvents.collisions, 1);
    EXPECT_TRUE(carEvents.lastCollision.object().compareTag("fail"));
    EXPECT_TRUE(planeEvents.lastCollision.object().compareTag("Player"));
    // Collision::rigidbody is the other side's body: the plane sees the car's, and the car sees
    // null because the plane has none.
    EXPECT_EQ(planeEvents.lastCollision.rigidbody, car->get<Rigidbody>());
    EXPECT_EQ(carEvents.lastCollision.rigidbody, nullptr);
    ASSERT_FALSE(carEvents.lastCollision.contacts.empty());
    // Seen from the car the plane pushes up; the car fell at about sqrt(2 g 20) m/s.
    EXPECT_GT(carEvents.lastCollision.contacts.front().normal.y, 0.9f);
    EXPECT_LT(planeEvents.lastCollision.contacts.front().normal.y, -0.9f);
    EXPECT_GT(planeEvents.lastCollision.relativeVelocity.y, -22.0f);
    EXPECT_LT(planeEvents.lastCollision.relativeVelocity.y, -15.0f);
    EXPECT_EQ(carEvents.enters + planeEvents.enters, 0);
}

TEST(CollisionEvents, ASolidContactThatGoesOnStaysEveryStepUntilItEnds) {
    Object* box = nullptr;
    PhysicsScene ps([&](Scene& s) {
        staticBox(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        // The box starts 0.05 m above the floor and lands after about 0.1 s, within the first ten
        // steps.
        box = &physics_test::dynamicBox(s, "Box", {0, 0.55f, 0}, glm::vec3(1.0f), 10.0f);
        box->add<ContactRecorder>();
    });
    auto& events = *box->get<ContactRecorder>();
    ps.steps(10);
    ASSERT_EQ(events.collisions, 1) << "a resting box begins one contact";
    const int staysSettled = events.collisionStays;
    ps.steps(10);
    EXPECT_EQ(events.collisionStays, staysSettled + 10) << "and hears it go on every step after";
    EXPECT_EQ(events.collisions, 1);
    EXPECT_EQ(events.lastStay.object().name(), "Floor");
    ASSERT_FALSE(events.lastStay.contacts.empty());
    EXPECT_GT(events.lastStay.contacts.front().normal.y, 0.9f);

    auto* body = box->get<Rigidbody>();
    // Gravity goes off so that the box hovers at y = 5 and cannot begin a new contact.
    body->setUseGravity(false);
    body->teleport({0, 5, 0}, glm::quat(1, 0, 0, 0));
    // Two steps let the old contact end before the count is taken.
    ps.steps(2);
    const int staysWhenLifted = events.collisionStays;
    ps.steps(10);
    EXPECT_EQ(events.collisionStays, staysWhenLifted) << "lifted off, the contact has ended";
    EXPECT_EQ(events.collisions, 1);
}
