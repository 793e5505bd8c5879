// The player car's triggers on level 1's real course: coins, camera views, nitro, fail zones,
// props, checkpoints, slow zones and the finish. The car is put into each trigger as the
// console's `teleport` does.
#include "GameplaySceneSupport.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GamePlay.h"
#include "game/level/RunCues.h"
#include "game/level/healthbar.h"
#include "game/profile/ProfileStore.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveButton.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using game::ProfileStore;
using game::TimerSeconds;
using leveltest::GameplayRun;

namespace {

const std::string kItems = "Course01/Items/";

// A level-1 run with the countdown skipped and the car shown (the clock not yet running).
struct Driving : GameplayRun {
    Driving() {
        frames(1);
        game::GamePlay::Instance->skip();
        frames(1);
    }
    vehicle::CarController& controller() { return *car().get<vehicle::CarController>(); }
    // Puts the car at the item and lets one frame of physics notice it.
    void enter(const std::string& item) {
        engine::Object& o = at(kItems + item);
        controller().teleport(o.transform().position(), o.transform().rotation());
        frames(2);
    }
    void leaveToStart() {
        engine::Object& o = at(kItems + "Start");
        controller().teleport(o.transform().position(), o.transform().rotation());
        frames(2);
    }
};

}  // namespace

TEST(Triggers, ACoinPaysTenOnceAndShowsItsEffectAndTheNewBalance) {
    Driving r;
    ProfileStore::writeInt("coins", 5);
    r.enter("Coin1");
    EXPECT_EQ(ProfileStore::readInt("coins"), 15);
    EXPECT_EQ(r.text("HUD/CoinBox/Coins"), "15");
    engine::Object& coin = r.at(kItems + "Coin1");
    EXPECT_TRUE(coin.child(0)->activeSelf());
    EXPECT_FALSE(coin.findChild("Visual")->activeSelf());
    EXPECT_FALSE(coin.get<engine::Collider>()->enabled());
    r.leaveToStart();
    r.enter("Coin1");
    EXPECT_EQ(ProfileStore::readInt("coins"), 15);
}

TEST(Triggers, AFirstCameraViewUsesTheLevelsFirstNameAndSlowsTheGameForAMoment) {
    Driving r;
    EXPECT_EQ(game::PlayerScript::camView, 0) << "level 1 starts from view 0";
    r.enter("CamView1");
    EXPECT_EQ(game::PlayerScript::camView, 1);
    EXPECT_TRUE(r.shown("RandomCameraView"));
    EXPECT_TRUE(r.at("RandomCameraView").get<engine::Animator>()->getBool("cam1"));
    EXPECT_TRUE(r.shown(kItems + "CamView1/Stunt"));
    r.seconds(0.25);
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 0.3f);
    r.seconds(2.0);
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(r.shown("RandomCameraView"));
    EXPECT_FALSE(r.shown(kItems + "CamView1/Stunt"));
    r.leaveToStart();
    r.enter("CamView1");
    EXPECT_EQ(game::PlayerScript::camView, 1) << "a camera view acts once";
}

TEST(Triggers, ANitroPickUpFillsTheMeterAtOnceAndGoesAwayAfterAFifthOfASecond) {
    Driving r;
    ASSERT_EQ(game::healthbar::health, 0.0f);
    EXPECT_TRUE(r.at("CarCanvas/Nitro/Empty").activeSelf());
    r.enter("Nitro1");
    EXPECT_EQ(game::healthbar::health, 100.0f);
    EXPECT_TRUE(r.shown("HUD/NoZPanel"));
    EXPECT_TRUE(r.shown(kItems + "Nitro1/Effect"));
    r.seconds(0.15);
    EXPECT_TRUE(r.at(kItems + "Nitro1").activeSelf());
    r.seconds(0.1);
    EXPECT_FALSE(r.at(kItems + "Nitro1").activeSelf());
    EXPECT_TRUE(r.shown("HUD/NoZPanel"));
    r.seconds(1.0);
    EXPECT_FALSE(r.shown("HUD/NoZPanel"));
    EXPECT_FALSE(r.at("CarCanvas/Nitro/Empty").activeSelf());
}

// The sea loses the run at once (the sting, the trial clock stopped) but shows its panel only
// after a beat, so the splash is seen; a fail band under the road shows it at once. Either way
// the level's countdown goes on behind the panel.
TEST(Triggers, AFailZoneShowsTheFailPanelTheSeaAfterItsSplashAndTheRunGoesOnBehindIt) {
    struct Case {
        const char* zone;
        double beat;  // s from entry to the panel
    };
    for (const Case c : {Case{"Sea", game::GamePlay::kSeaFailBeat}, Case{"Below1", 0.0}}) {
        SCOPED_TRACE(c.zone);
        Driving r;
        r.seconds(8.5);
        ASSERT_TRUE(TimerSeconds::timerIsRunning);
        engine::Object& zone = r.at(std::string("Course01/FailZones/") + c.zone);
        r.controller().teleport(zone.transform().position(), glm::quat(1, 0, 0, 0));
        r.frames(2);
        const game::RunCues& cues = *r.scene().findComponents<game::RunCues>().front();
        EXPECT_EQ(cues.heard(), 2) << "the go chord, then the fail sting at once";
        EXPECT_EQ(cues.lastHeard()->name(), "fail");
        const double stoppedAt = game::trial::TrialRun::Instance->clock().elapsed();
        EXPECT_EQ(r.shown("LevelFailPanel"), c.beat == 0.0);
        const float left = TimerSeconds::timeRemaining;
        if (c.beat > 0.0) {
            r.seconds(c.beat - 0.2);
            EXPECT_FALSE(r.shown("LevelFailPanel")) << "the splash is still playing";
            game::GamePlay::Instance->LevelFail();  // a band touched on the way down
            EXPECT_FALSE(r.shown("LevelFailPanel")) << "and does not cut it short";
        }
        r.seconds(1.0);
        EXPECT_TRUE(r.shown("LevelFailPanel"));
        EXPECT_EQ(game::trial::TrialRun::Instance->clock().elapsed(), stoppedAt) << "the run's time stopped at entry";
        EXPECT_EQ(cues.heard(), 2) << "one sting";
        EXPECT_TRUE(TimerSeconds::timerIsRunning);
        EXPECT_LT(TimerSeconds::timeRemaining, left - 0.9f);
    }
}

// A solid obstacle tagged "fail" (not a trigger) fails the run when the car hits it; a solid
// body without the tag does not.
TEST(Triggers, ASolidFailObstacleFailsTheRunOnContact) {
    for (const bool tagged : {false, true}) {
        Driving r;
        r.seconds(8.5);
        const glm::vec3 at{0.0f, 300.0f, 0.0f};  // clear of the course
        engine::Object& block = r.scene().createObject("Block");
        block.transform().setPosition(at);
        block.add<engine::BoxCollider>(glm::vec3(20.0f, 2.0f, 20.0f));
        if (tagged) {
            block.setTag("fail");
        }
        r.controller().teleport(at + glm::vec3(0.0f, 3.0f, 0.0f), glm::quat(1, 0, 0, 0));
        r.seconds(1.5);
        EXPECT_LT(r.car().transform().position().y, at.y + 3.0f) << "the car came down on the block";
        EXPECT_GT(r.car().transform().position().y, at.y) << "and stands on it";
        EXPECT_EQ(r.shown("LevelFailPanel"), tagged);
    }
}

TEST(Triggers, AnAnimatedPropStartsWhenTheCarPasses) {
    Driving r;
    engine::Animator* animator = r.at(kItems + "AnimOn1").child(0)->get<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    r.enter("AnimOn1");
    EXPECT_TRUE(animator->enabled());
}

TEST(Triggers, ASlowZoneLocksThePitchAndSlowsTheGameForAMoment) {
    Driving r;
    r.enter("SlowZone1");
    EXPECT_EQ(r.controller().body()->constraints(), engine::RigidbodyConstraints::FreezeRotationX);
    r.frames(4);
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 0.6f);
    r.seconds(1.3);
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(r.controller().body()->constraints(), engine::RigidbodyConstraints::None);
}

// A camera-view shot slows the game; the car crossing the finish inside it takes the shot's
// sequence away with it. The finish gives the normal speed back, and the HUD shows the reward.
TEST(Triggers, TheFinishInsideASlowShotRestoresTheSpeedAndTheHudShowsTheReward) {
    Driving r;
    r.seconds(8.5);
    ProfileStore::writeInt("coins", 100);
    r.enter("CamView1");
    r.seconds(0.3);
    ASSERT_FLOAT_EQ(r.engine.time().timeScale(), 0.3f);
    r.enter("Finish");
    r.seconds(6.0);
    ASSERT_TRUE(r.shown("LevelCompletePanel"));
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(ProfileStore::readInt("coins"), 2100);
    EXPECT_EQ(r.text("HUD/CoinBox/Coins"), "2100");
}

TEST(Triggers, TheFinishStopsTheClockBrakesAndCompletesTheLevel) {
    Driving r;
    r.seconds(8.5);
    ProfileStore::writeInt("coins", 100);
    game::healthbar::noZ = true;
    r.frames(10);
    const float left = TimerSeconds::timeRemaining;
    r.enter("Finish");
    EXPECT_FALSE(TimerSeconds::timerIsRunning);
    EXPECT_FALSE(game::healthbar::noZ);
    EXPECT_TRUE(r.at("CarCanvas/Brake").get<vehicle::DriveButton>()->pressed());
    EXPECT_FALSE(r.shown("CarCanvas"));
    EXPECT_EQ(r.at("CarCam").get<vehicle::CarCamera>()->target(), nullptr);
    r.seconds(0.4);
    EXPECT_TRUE(r.car().activeSelf());
    r.seconds(0.15);
    EXPECT_FALSE(r.car().activeSelf()) << "the car leaves half a second after the finish";
    EXPECT_TRUE(r.at(kItems + "Finish").child(0)->activeSelf());
    EXPECT_FALSE(r.at(kItems + "Finish").child(1)->activeSelf());
    r.seconds(3.0);
    EXPECT_TRUE(r.shown("LevelCompletePanel"));
    EXPECT_EQ(ProfileStore::readInt("coins"), 2100);
    EXPECT_NEAR(TimerSeconds::timeRemaining, left, 0.05f) << "the clock stopped at the finish";
}
