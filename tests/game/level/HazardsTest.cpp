// Slow-motion zones, rotation locks and kick balls, driven through their contact hooks.
#include "LevelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/level/CarObjects.h"
#include "game/level/TractorPoint.h"
#include "game/level/ballupwardforce.h"
#include "game/level/freezCar.h"
#include "game/level/slow.h"

#include <gtest/gtest.h>

#include <vector>

using engine::RigidbodyConstraints;
using leveltest::World;

namespace {

// Ten hidden cars named as in the gameplay scene, each a body with a chassis collider and a
// disabled kick sound that plays when enabled. The hooks are called directly, so everything else
// stands far from the cars, where the physics world makes no contacts of its own.
struct Cars {
    // Car n sits at index n - 1 here and in chassis. The scene holds the objects, so these
    // pointers are good only while it stays loaded.
    std::vector<engine::Object*> car;
    std::vector<engine::BoxCollider*> chassis;
    void build(engine::Scene& s) {
        engine::Object& holder = s.createObject("Cars");
        for (int n = 1; n <= 10; ++n) {
            engine::Object& c = s.createObject(game::carObjectName(n), &holder);
            c.setTag("Player");
            // Without gravity the bodies stay put however many frames a test runs.
            c.add<engine::Rigidbody>(1200.0f).setUseGravity(false);
            chassis.push_back(&c.add<engine::BoxCollider>(glm::vec3(1.8f, 1.2f, 4.2f)));
            auto& kick = c.add<engine::AudioSource>();
            kick.playOnEnable = true;
            kick.setEnabled(false);
            // No car is given a position, so all ten share one place. They start hidden, and a
            // test shows just the car it needs.
            c.setActive(false);
            car.push_back(&c);
        }
    }
    // Counts from 1 like the object names; 0 would wrap to a huge index.
    engine::Rigidbody& body(int n) { return *car[static_cast<std::size_t>(n - 1)]->get<engine::Rigidbody>(); }
};

// The tests declare this before their World, because the World's builder captures it by reference.
// Its pointers are null until the World's constructor has loaded the scene and run build().
struct ZoneScene {
    Cars cars;
    game::slow* zone = nullptr;
    engine::BoxCollider* stranger = nullptr;  // a body that is not the player
    engine::Object* camera = nullptr;
    void build(engine::Scene& s) {
        cars.build(s);
        camera = &s.createObject("CarCam");
        camera->setTag("MainCamera");
        engine::Object& z = s.createObject("SlowZone");
        z.transform().setPosition({0.0f, 500.0f, 0.0f});
        z.add<engine::BoxCollider>(glm::vec3(20.0f)).setTrigger(true);
        zone = &z.add<game::slow>();
        engine::Object& crate = s.createObject("Crate");
        crate.transform().setPosition({0.0f, -500.0f, 0.0f});
        crate.add<engine::Rigidbody>(10.0f).setUseGravity(false);
        stranger = &crate.add<engine::BoxCollider>();
    }
};

}  // namespace

TEST(SlowZone, StepsTheGameDownToSixTenthsWithPitchLockedThenRestoresEverything) {
    ZoneScene z;
    // Level 1 with car 2, which is index 1 in the vectors. Choosing a car other than the first
    // shows that the lookup follows the selection.
    World w([&](engine::Scene& s) { z.build(s); }, 1, 2);
    w.frames(1);
    ASSERT_EQ(z.zone->player, z.cars.car[1]);
    EXPECT_EQ(z.zone->cam, z.camera);
    z.cars.car[1]->setActive(true);

    z.zone->onTriggerEnter(*z.cars.chassis[1]);
    EXPECT_EQ(z.cars.body(2).constraints(), RigidbodyConstraints::FreezeRotationX);
    // One step down per frame.
    std::vector<float> scales;
    // From 1.0 the scale loses 0.1 a frame and reaches 0.6 on the fourth; the fifth frame shows
    // that it stops there.
    for (int i = 0; i < 5; ++i) {
        w.frames(1);
        scales.push_back(w.engine.time().timeScale());
    }
    // Vector equality compares the floats exactly, so each step has to give the literal's value
    // and not just come near it.
    EXPECT_EQ(scales, (std::vector<float>{0.9f, 0.8f, 0.7f, 0.6f, 0.6f}));
    // 0.7 s of game time at 0.6 is about 1.17 s of real time.
    w.run(1.1);
    // Measured from the fourth frame, where 0.6 was reached, 1/60 + 1.1 is about 1.12 s, still
    // short of 1.17 s. The next 0.1 s brings it to about 1.22 s, past the end.
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.6f);
    w.run(0.1);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(z.cars.body(2).constraints(), RigidbodyConstraints::None);
}

TEST(SlowZone, IgnoresBodiesThatAreNotThePlayer) {
    ZoneScene z;
    World w([&](engine::Scene& s) { z.build(s); }, 1, 1);
    w.frames(1);
    z.zone->onTriggerEnter(*z.stranger);
    // More frames than the four a full step-down takes, so a slow motion started by mistake would
    // show.
    w.frames(10);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(z.cars.body(1).constraints(), RigidbodyConstraints::None);
}

// The lookup by name covers every car, not only the first six; the same for TractorPoint.
TEST(SlowZone, FindsEveryCarByNumberWhileTheCarsAreStillHidden) {
    // 1 and 10 are the ends of the range; 6 and 7 lie on either side of the sixth car. Each number
    // gets a new World, since the constructor sets the selected car before it loads the scene.
    for (int n : {1, 6, 7, 10}) {
        ZoneScene z;
        game::TractorPoint* tractor = nullptr;
        World w(
            [&](engine::Scene& s) {
                z.build(s);
                tractor = &s.createObject("Tractor").add<game::TractorPoint>();
            },
            1, n);
        w.frames(1);
        EXPECT_EQ(z.zone->player, z.cars.car[static_cast<std::size_t>(n - 1)]) << "car " << n;
        EXPECT_EQ(tractor->Jeep, z.cars.car[static_cast<std::size_t>(n - 1)]) << "car " << n;
        // The lookups above were checked with the car still hidden; it is shown only now, for the
        // zone entry.
        z.cars.car[static_cast<std::size_t>(n - 1)]->setActive(true);
        z.zone->onTriggerEnter(*z.cars.chassis[static_cast<std::size_t>(n - 1)]);
        // Two steps, 1.0 to 0.9 to 0.8, are enough to prove that the zone accepted this car.
        w.frames(2);
        EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.8f) << "car " << n;
    }
}

TEST(SlowZone, WithNoCarToFindDoesNothing) {
    ZoneScene z;
    World w([&](engine::Scene& s) { z.build(s); }, 1, 0);  // no car selected
    w.frames(1);
    EXPECT_EQ(z.zone->player, nullptr);
    // This chassis belongs to an object tagged Player, so the test also shows that the tag alone
    // does not start the slow motion when no player was found.
    z.zone->onTriggerEnter(*z.cars.chassis[0]);
    w.frames(5);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(z.cars.body(1).constraints(), RigidbodyConstraints::None);
}

TEST(SlowZone, PausedTheSlowMotionWaitsAndASecondEntryRunsBeside) {
    ZoneScene z;
    World w([&](engine::Scene& s) { z.build(s); }, 1, 1);
    w.frames(1);
    z.cars.car[0]->setActive(true);
    z.zone->onTriggerEnter(*z.cars.chassis[0]);
    // Long enough to reach 0.6 and be inside the 0.7 s wait when the pause comes.
    w.frames(5);
    w.engine.time().setTimeScale(0.0f);  // paused by the run controller
    // At scale 0 these 3 s of real time add no game time, so the wait cannot run out. The scale
    // must also stay 0: a sequence that kept writing its own value would undo the pause.
    w.run(3.0);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.0f);
    EXPECT_EQ(z.cars.body(1).constraints(), RigidbodyConstraints::FreezeRotationX);
    w.engine.time().setTimeScale(1.0f);  // resumed
    // The first entry's wait has barely begun, so both sequences are now under way together.
    z.zone->onTriggerEnter(*z.cars.chassis[0]);
    // Outlasts both: even a full new sequence needs only four frames down and about 1.17 s at 0.6.
    w.run(2.0);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(z.cars.body(1).constraints(), RigidbodyConstraints::None);
}

TEST(RotationLock, FreesWhileInUnFreezAndLocksOnLeavingFreezOnly) {
    Cars cars;
    game::freezCar* lock = nullptr;
    std::vector<engine::BoxCollider*> volumes;
    World w([&](engine::Scene& s) {
        cars.build(s);
        lock = &cars.car[0]->add<game::freezCar>();
        lock->car = cars.car[0];
        // The order fixes the indexes that Case::volume uses: 0, 1 and 2.
        for (const char* tag : {"Freez", "UnFreez", "Untagged"}) {
            engine::Object& v = s.createObject(tag);
            v.transform().setPosition({0.0f, 500.0f, 0.0f});
            v.setTag(tag);
            auto& box = v.add<engine::BoxCollider>();
            box.setTrigger(true);
            volumes.push_back(&box);
        }
    });
    cars.car[0]->setActive(true);
    auto& body = cars.body(1);
    struct Case {
        int volume;  // 0 Freez, 1 UnFreez, 2 untagged
        bool stay;   // stay (true) or exit (false)
        RigidbodyConstraints before;
        RigidbodyConstraints after;
        const char* why;
    };
    // The rows for other tags start from FreezeRotationX because it differs from both results the
    // hooks can leave, None and FreezeRotation. Either wrong action would therefore show.
    const std::vector<Case> cases{
        {0, true, RigidbodyConstraints::None, RigidbodyConstraints::None, "staying in Freez does nothing"},
        {0, false, RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation, "leaving Freez locks"},
        {1, false, RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezeRotation, "leaving UnFreez does nothing"},
        {1, true, RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::None, "staying in UnFreez frees"},
        {2, false, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationX, "other tags do nothing"},
        {2, true, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationX, "other tags do nothing"},
    };
    for (const Case& c : cases) {
        // Set anew for every row, so no case depends on the one before it.
        body.setConstraints(c.before);
        engine::BoxCollider& v = *volumes[static_cast<std::size_t>(c.volume)];
        if (c.stay) {
            lock->onTriggerStay(v);
        } else {
            lock->onTriggerExit(v);
        }
        // No frame runs between the hook and this check, so the constraint has to change within
        // the call itself.
        EXPECT_EQ(body.constraints(), c.after) << c.why;
    }
}

TEST(KickBall, KicksUpOnAPlayerHitAndTheKickSoundRunsHalfASecondPerHit) {
    Cars cars;
    game::ballupwardforce* ball = nullptr;
    engine::Rigidbody* ballBody = nullptr;
    engine::Object* crate = nullptr;
    World w([&](engine::Scene& s) {
        cars.build(s);
        engine::Object& b = s.createObject("KickBall");
        b.transform().setPosition({0.0f, 500.0f, 0.0f});
        ballBody = &b.add<engine::Rigidbody>(0.5f);
        // With gravity off, any velocity the ball gains comes from the kick.
        ballBody->setUseGravity(false);
        b.add<engine::SphereCollider>(0.6f);
        ball = &b.add<game::ballupwardforce>();
        ball->rb = ballBody;
        crate = &s.createObject("Crate");
        crate->transform().setPosition({0.0f, -500.0f, 0.0f});
        crate->add<engine::Rigidbody>(1.0f).setUseGravity(false);
        crate->add<engine::BoxCollider>();
    });
    cars.car[0]->setActive(true);
    engine::AudioSource& kick = *cars.car[0]->get<engine::AudioSource>();

    // Only the collider is filled in; the other fields keep their defaults.
    engine::Collision notPlayer;
    notPlayer.collider = crate->get<engine::BoxCollider>();
    ball->onCollisionEnter(notPlayer);
    w.frames(2);
    EXPECT_EQ(ballBody->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(kick.enabled());

    engine::Collision hit;
    hit.collider = cars.chassis[0];
    ball->onCollisionEnter(hit);  // outside a physics step: the frame's game time is the step
    EXPECT_TRUE(kick.enabled());
    w.frames(1);  // the force acts for the next physics step
    const glm::vec3 v = ballBody->velocity();
    // 4.2 / 0.5 is 8.4 m/s², and over 0.02 s that gives 0.168 m/s upwards.
    EXPECT_NEAR(v.y, 4.2f / 0.5f * 0.02f, 1e-3);  // 4.2 N for 0.02 s on 0.5 kg
    // The kick also leans towards +X, with nothing along Z.
    EXPECT_GT(v.x, 0.0f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6);

    w.run(0.3);
    ball->onCollisionEnter(hit);  // a second hit runs its own sequence
    // Now about 0.57 s after the first hit but only 0.25 s after the second. The sound is off
    // although the second sequence is still running, so a later hit does not extend it.
    w.run(0.25);
    EXPECT_FALSE(kick.enabled()) << "the first hit's sequence ends the sound 0.5 s after it";
}
