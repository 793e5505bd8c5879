// Crushers: the press-and-release cycle on its own, then level 2's real crushers against a car.
#include "GameplaySceneSupport.h"
#include "LevelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"

#include "engine/core/Object.h"
#include "game/level/CrusherCycle.h"
#include "game/level/GamePlay.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <vector>

using game::CrusherCycle;
using leveltest::GameplayRun;
using Phase = CrusherCycle::Phase;

TEST(CrusherCycle, WaitsUpWarnsPressesDownHoldsAndRisesAgain) {
    // The cycle is built without a scene or object here; phaseAt and heightAt take the time as an
    // argument, so no frames need to run.
    CrusherCycle c;  // 2 s up, 0.9 s warning, 0.7 s press, 1.2 s down, 1.6 s rise
    struct Case {
        float t;
        Phase phase;
        float height;  // < 0: strictly between the ends
    };
    // The phases end at 2.0, 2.9, 3.6, 4.8 and 6.4 s. The samples sit inside them, away from the
    // changes: 3.25 s is the middle of the press from 2.9 to 3.6 s.
    const std::vector<Case> cases = {
        {0.5f, Phase::Raised, c.lift},  {2.5f, Phase::Warning, c.lift}, {3.25f, Phase::Pressing, -1.0f},
        {4.0f, Phase::Down, 0.0f},      {5.5f, Phase::Rising, -1.0f},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.phaseAt(k.t), k.phase) << k.t;
        if (k.height >= 0.0f) {
            EXPECT_FLOAT_EQ(c.heightAt(k.t), k.height) << k.t;
        } else {
            EXPECT_GT(c.heightAt(k.t), 0.05f) << k.t;
            EXPECT_LT(c.heightAt(k.t), c.lift - 0.05f) << k.t;
        }
    }
    EXPECT_FLOAT_EQ(c.cycleLength(), 6.4f);
    // Both times lie within the press, and 5.0 and 6.0 s below both lie within the rise, so each
    // pair shows the direction of travel.
    EXPECT_GT(c.heightAt(3.0f), c.heightAt(3.5f)) << "pressing goes down";
    EXPECT_LT(c.heightAt(5.0f), c.heightAt(6.0f)) << "rising goes up";
}

namespace {

// One crusher with its warning cue, and a player's car standing `distance` m from it.
struct WarnScene {
    float distance = 10.0f;
    CrusherCycle* cycle = nullptr;
    engine::AudioSource* sound = nullptr;
    // Fills the pointers above with components the scene holds, so they are good only while the
    // World that ran this lives.
    void build(engine::Scene& s) {
        engine::Object& crusher = s.createObject("Crusher");
        cycle = &crusher.add<CrusherCycle>();
        sound = &s.createObject("WarnSound", &crusher).add<engine::AudioSource>();
        cycle->warnSound = sound;
        cycle->warnClip = audiotest::secondsClip(0.3);
        engine::Object& car = s.createObject("Car");
        car.setTag("Player");
        car.transform().setPosition({distance, 0.0f, 0.0f});
    }
};

}  // namespace

TEST(CrusherCycle, TheWarningCueSoundsAsTheWarningBeginsOnlyForACarInEarshot) {
    struct Case {
        float distance;  // m
        bool heard;
    };
    for (const Case& k : {Case{8.0f, true}, Case{40.0f, true}, Case{80.0f, false}}) {
        SCOPED_TRACE(k.distance);
        WarnScene w;
        w.distance = k.distance;
        // The builder captures w by reference and writes its pointers, so w has to be declared
        // before the world.
        leveltest::World world([&](engine::Scene& s) { w.build(s); });
        const CrusherCycle& c = *w.cycle;
        // The loop leaves on the first frame that is no longer Raised, so the checks after it also
        // show that the cue comes in that very frame.
        while (c.phase() == Phase::Raised) {
            ASSERT_EQ(c.warningsHeard(), 0) << "nothing while it waits up";
            world.frames(1);
        }
        ASSERT_EQ(c.phase(), Phase::Warning);
        EXPECT_EQ(c.warningsHeard(), k.heard ? 1 : 0);
        EXPECT_EQ(w.sound->isPlaying(), k.heard);
        // The warning starts 2.0 s into the cycle, so 5.9 s more ends at 7.9 s. That covers the
        // press, the hold and the rise, and stops short of the next warning at 8.4 s.
        world.run(c.cycleLength() - 0.5);
        EXPECT_EQ(c.warningsHeard(), k.heard ? 1 : 0) << "once a cycle, not again while it presses or rises";
        if (k.heard) {
            EXPECT_GT(c.lastWarningVolume(), 0.0f);
            EXPECT_LE(c.lastWarningVolume(), 1.0f);
        }
    }
}

namespace {

// Level 2's run with the countdown skipped; its solid crushers are found by their cycle.
struct CrusherRun : GameplayRun {
    std::vector<engine::Object*> crushers;
    CrusherRun() : GameplayRun(2) {
        frames(1);
        game::GamePlay::Instance->skip();
        frames(1);
        // Items of the course without a cycle are passed over. The children's order is kept, so
        // crushers[0] and crushers[1] are the first two along the list.
        for (engine::Object* o : at("Course02/Items").children()) {
            if (o->get<CrusherCycle>() != nullptr) {
                crushers.push_back(o);
            }
        }
    }
    // Runs until the crusher is in the phase, at most one cycle.
    void until(const CrusherCycle& c, Phase p) {
        // At 60 frames a second a default cycle of 6.4 s takes 384 frames, so 600 reach any phase
        // from any starting point and still end if the cycle stands still.
        for (int i = 0; i < 600 && c.phase() != p; ++i) {
            frames(1);
        }
        // A failed ASSERT leaves this helper alone, and the test that called it carries on.
        ASSERT_EQ(c.phase(), p);
    }
};

}  // namespace

TEST(Crusher, MovesOnItsCycleBlinksBeforeFallingAndOnlyFailsWhilePressingOrDown) {
    CrusherRun r;
    ASSERT_EQ(r.crushers.size(), 3u);
    engine::Object& o = *r.crushers[0];
    const CrusherCycle& c = *o.get<CrusherCycle>();
    // The waits follow the cycle's own order, Down, Raised, Warning, each starting where the last
    // one ended.
    r.until(c, Phase::Down);
    const float down = o.transform().position().y;
    EXPECT_TRUE(o.compareTag("fail"));
    r.until(c, Phase::Raised);
    EXPECT_NEAR(o.transform().position().y, down + c.lift, 0.05f);
    EXPECT_FALSE(o.compareTag("fail")) << "lifted away it is only a block";
    r.until(c, Phase::Warning);
    bool lit = false, dark = false;
    // Forty frames are about 0.67 s, within the default 0.9 s warning, so the crusher should still
    // be warning when its neighbour is compared below.
    for (int i = 0; i < 40 && c.phase() == Phase::Warning; ++i) {
        (c.lamp->activeSelf() ? lit : dark) = true;
        r.frames(1);
    }
    EXPECT_TRUE(lit && dark) << "the lamp blinks while it warns";
    // Crushers along the row take turns.
    EXPECT_NE(r.crushers[1]->get<CrusherCycle>()->phase(), c.phase());
}

TEST(Crusher, ACarWaitingUnderARaisedCrusherIsCrushedAndTheRunFails) {
    CrusherRun r;
    r.seconds(8.5);  // past the start's grace
    engine::Object& o = *r.crushers[0];
    const CrusherCycle& c = *o.get<CrusherCycle>();
    // This may return late in the Raised phase. With the default times the 0.9 s warning that
    // follows also keeps the crusher at full lift, which covers the half second under it below.
    r.until(c, Phase::Raised);
    EXPECT_FALSE(r.shown("LevelFailPanel"));
    // Taking the lift off the raised position gives the spot where the crusher comes to rest when
    // down.
    const glm::vec3 road = o.transform().position() - glm::vec3(0.0f, c.lift, 0.0f);
    auto& car = *r.car().get<vehicle::CarController>();
    car.teleport(road + glm::vec3(0.0f, 0.5f, 0.0f), o.transform().rotation());
    r.seconds(0.5);
    EXPECT_FALSE(r.shown("LevelFailPanel")) << "the car fits under it while it is up";
    // One full cycle contains a press whatever moment it is counted from.
    r.seconds(c.cycleLength());
    EXPECT_TRUE(r.shown("LevelFailPanel"));
}
