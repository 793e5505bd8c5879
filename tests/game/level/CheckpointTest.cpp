// Checkpoints and the restart bought from the last one, on level 1's real course.
#include "GameplaySceneSupport.h"

#include "engine/audio/AudioSource.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelSeletion.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>

using game::CheckpointController;
using game::GamePlay;
using game::ProfileStore;
using game::TimerSeconds;
using leveltest::GameplayRun;

namespace {

const std::string kItems = "Course01/Items/";

// Level 1 after the countdown, with helpers that put the car into the course's trigger volumes
// instead of driving it there.
struct Driving : GameplayRun {
    Driving() {
        frames(1);
        GamePlay::Instance->skip();
        seconds(8.5);
    }
    vehicle::CarController& controller() { return *car().get<vehicle::CarController>(); }
    // Teleports the car onto the object, then runs two frames so that at least one physics step
    // sees the overlap and fires the trigger. It does not wait for what the trigger starts;
    // callers do that with seconds().
    void enter(const std::string& path) {
        engine::Object& o = at(path);
        controller().teleport(o.transform().position(), o.transform().rotation());
        frames(2);
    }
    // Fails the run the way a fall does.
    void fall() {
        enter("Course01/FailZones/Sea");
        seconds(game::GamePlay::kSeaFailBeat);  // the splash's beat before the panel
        ASSERT_TRUE(shown("LevelFailPanel"));
    }
};

}  // namespace

TEST(Checkpoint, PassingOneKeepsItsPoseAndViewShowsTheMessageForTwoSecondsAndHidesIt) {
    Driving r;
    // A camera view comes first so that the count is 1 when the checkpoint saves it; a saved 0
    // could not be told from an unset value. The three seconds let the view's sequence end.
    r.enter(kItems + "CamView1");
    r.seconds(3.0);
    engine::Object& checkpoint = r.at(kItems + "Checkpoint1");
    const glm::vec3 where = checkpoint.transform().position();
    const glm::quat facing = checkpoint.transform().rotation();
    r.enter(kItems + "Checkpoint1");
    EXPECT_TRUE(CheckpointController::isCheckpoint);
    EXPECT_EQ(CheckpointController::Pos, where);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means equal facing with either sign.
    EXPECT_NEAR(std::abs(glm::dot(CheckpointController::Rot, facing)), 1.0f, 1e-6f);
    EXPECT_EQ(CheckpointController::saveView, 1);
    EXPECT_FALSE(checkpoint.activeSelf()) << "once per run";
    EXPECT_TRUE(r.shown("HUD/CheckpointMsg"));
    EXPECT_TRUE(r.at("Cars/Car #1/Sounds").getAll<engine::AudioSource>()[1]->isPlaying());
    // The message has been up for about two frames when this starts, so the two checks fall near
    // 1.93 s and 2.08 s, on either side of the two seconds.
    r.seconds(1.9);
    EXPECT_TRUE(r.shown("HUD/CheckpointMsg"));
    r.seconds(0.15);
    EXPECT_FALSE(r.shown("HUD/CheckpointMsg"));
}

TEST(Checkpoint, TheLaterOfTwoCheckpointsIsTheRestorePoint) {
    GameplayRun r(2);
    r.frames(1);
    GamePlay::Instance->skip();
    r.frames(2);
    auto& car = *r.car().get<vehicle::CarController>();
    const std::string items = "Course02/Items/";
    // The order matters: the view between the checkpoints raises the count from 4 to 5, so both
    // the position and the saved view show whether the second checkpoint replaced the first.
    for (const char* name : {"Checkpoint1", "CamView5", "Checkpoint2"}) {
        engine::Object& o = r.at(items + name);
        car.teleport(o.transform().position(), o.transform().rotation());
        r.frames(2);
    }
    EXPECT_EQ(CheckpointController::Pos, r.at(items + "Checkpoint2").transform().position());
    EXPECT_EQ(CheckpointController::saveView, 5) << "level 2 counts on from view 4";
}

TEST(Checkpoint, ARestartIsRefusedWithoutCoinsCheckpointOrTimeAndTheBalanceStays) {
    struct Case {
        int coins;
        bool checkpoint;
        float timeLeft;
        const char* message;
    };
    // Each case breaks one condition and meets the other two, so only one message can be right.
    // 149 coins is one short of the price of 150.
    const std::array<Case, 3> cases{{
        {149, true, 30.0f, "CheckpointPanel/Card/NoCoins"},
        {150, false, 30.0f, "CheckpointPanel/Card/NoCheckpoint"},
        {150, true, 0.0f, "CheckpointPanel/Card/NoTime"},
    }};
    Driving r;
    r.fall();
    for (const Case& c : cases) {
        // The state is written straight into the profile and the statics, so one fall serves all
        // three cases. The clock is stopped first, or timeLeft would run on before the click is
        // handled.
        ProfileStore::writeInt("coins", c.coins);
        CheckpointController::isCheckpoint = c.checkpoint;
        TimerSeconds::timerIsRunning = false;
        TimerSeconds::timeRemaining = c.timeLeft;
        // An unchanged count afterwards shows that the refusal did not reload the scene.
        const int loads = r.engine.scenes().loadsDone();
        r.click("LevelFailPanel/Card/Checkpoint");
        r.frames(1);
        EXPECT_TRUE(r.shown("CheckpointPanel")) << c.message;
        for (const char* m : {"CheckpointPanel/Card/NoCoins", "CheckpointPanel/Card/NoCheckpoint", "CheckpointPanel/Card/NoTime"}) {
            EXPECT_EQ(r.at(m).activeSelf(), std::string(m) == c.message) << c.message << ": " << m;
        }
        EXPECT_EQ(ProfileStore::readInt("coins"), c.coins);
        EXPECT_EQ(r.engine.scenes().loadsDone(), loads);
        EXPECT_FALSE(GamePlay::isCheck);
        r.click("CheckpointPanel/Card/Ok");
        EXPECT_FALSE(r.shown("CheckpointPanel"));
        // Ok must hide the message as well as the panel; if it stayed active, the next case would
        // find two messages.
        EXPECT_FALSE(r.at(c.message).activeSelf());
    }
}

// The whole road of a restart: a camera view, the checkpoint, another view, a fall, the
// purchase, and the reloaded scene resuming at the checkpoint with the time that was left.
TEST(Checkpoint, ABoughtRestartResumesAtTheCheckpointWithTheTimeLeftAndItsViewCount) {
    Driving r;
    r.enter(kItems + "CamView1");
    r.seconds(3.0);
    r.enter(kItems + "Checkpoint1");
    // Copied now, to be compared with the car's pose after the reload.
    const glm::vec3 where = CheckpointController::Pos;
    const glm::quat facing = CheckpointController::Rot;
    r.enter(kItems + "CamView2");
    r.seconds(3.0);
    // The count has to stand at 2 before the purchase, or finding 1 after the restart would not
    // prove that the checkpoint's count was restored.
    ASSERT_EQ(game::PlayerScript::camView, 2);
    r.fall();
    r.seconds(1.0);  // the clock goes on behind the panel
    // Exactly the price, so the balance must come out at 0.
    ProfileStore::writeInt("coins", 150);
    const int loads = r.engine.scenes().loadsDone();
    r.click("LevelFailPanel/Card/Checkpoint");
    // Read right after the click, before another frame can run the clock down; this is the time
    // the reloaded scene has to resume with.
    const float left = TimerSeconds::timeRemaining;
    EXPECT_EQ(ProfileStore::readInt("coins"), 0);
    EXPECT_TRUE(GamePlay::isCheck);
    // The purchase uses the checkpoint up, which is why the second attempt at the end of this test
    // is refused.
    EXPECT_FALSE(CheckpointController::isCheckpoint);
    EXPECT_TRUE(r.shown("Loading"));
    r.frames(1);  // the scene reloads at the end of the purchase's frame
    ASSERT_EQ(r.engine.scenes().loadsDone(), loads + 1);

    r.frames(1);
    EXPECT_TRUE(r.car().activeSelf());
    EXPECT_TRUE(r.shown("CarCanvas"));
    EXPECT_FALSE(r.shown("Cars/Car #1/CountdownLight"));
    EXPECT_TRUE(TimerSeconds::timerIsRunning) << "the clock runs from the first frame";
    // The clock is already running, so a frame or two, at most about 0.033 s, may be gone; 0.05
    // allows for that but not for a clock reset to the level's full time.
    EXPECT_NEAR(TimerSeconds::timeRemaining, left, 0.05f);
    EXPECT_EQ(game::PlayerScript::camView, 1) << "the count of the checkpoint";
    // The car has been under physics since the load, so it may have settled a little away from the
    // saved pose.
    EXPECT_LT(glm::distance(r.car().transform().position(), where), 0.3f);
    EXPECT_GT(std::abs(glm::dot(r.car().transform().rotation(), facing)), 0.999f);
    r.frames(1);
    EXPECT_FALSE(game::LevelSeletion::Instance->StartScene) << "no intro";

    // The restart state lasts one second: it must still be set after 0.9 s plus the few frames
    // above, and be gone 0.2 s later.
    r.seconds(0.9);
    EXPECT_TRUE(GamePlay::isCheck);
    r.seconds(0.2);
    EXPECT_FALSE(GamePlay::isCheck) << "the restart state ends a second after the car starts";
    r.seconds(6.0);
    EXPECT_FALSE(r.shown("HUD/Skip"));
    for (const char* display : {"Counting/Three", "Counting/Two", "Counting/One", "Counting/Go"}) {
        EXPECT_FALSE(r.shown(display));
    }
    // Entering a view adds one to the count. From the restored 1 this gives 2; had the count of 2
    // from before the fall survived, it would give 3.
    r.enter(kItems + "CamView2");
    EXPECT_EQ(game::PlayerScript::camView, 2) << "the numbering goes on";

    // No second restart before another checkpoint.
    r.seconds(3.0);
    r.fall();
    // More than enough coins, so the refusal can only come from the missing checkpoint and not
    // from the price.
    ProfileStore::writeInt("coins", 500);
    r.click("LevelFailPanel/Card/Checkpoint");
    EXPECT_TRUE(r.shown("CheckpointPanel/Card/NoCheckpoint"));
    EXPECT_EQ(ProfileStore::readInt("coins"), 500);
}

// A restore point belongs to the run in which it was passed: after a plain restart the earlier
// run's checkpoint cannot be bought.
TEST(Checkpoint, AFreshRunStartsWithoutTheRestorePointOfAnEarlierRun) {
    Driving r;
    r.enter(kItems + "Checkpoint1");
    ASSERT_TRUE(CheckpointController::isCheckpoint);
    // A plain restart, not a bought one: the static restore point would outlive the scene unless
    // the new run clears it.
    GamePlay::Instance->Restart();
    r.seconds(1.0);
    r.frames(1);
    EXPECT_FALSE(CheckpointController::isCheckpoint);
    GamePlay::Instance->skip();
    r.seconds(8.5);
    r.fall();
    // The price is covered, so a restore point left over from the first run would show up as a
    // purchase and a balance of 0.
    ProfileStore::writeInt("coins", 150);
    r.click("LevelFailPanel/Card/Checkpoint");
    EXPECT_TRUE(r.shown("CheckpointPanel/Card/NoCheckpoint"));
    EXPECT_EQ(ProfileStore::readInt("coins"), 150);
}

// Leaving through a panel is never a checkpoint restart, even in the restart's first second.
TEST(Checkpoint, LeavingDuringTheRestartsFirstSecondEndsTheRestartState) {
    Driving r;
    r.enter(kItems + "Checkpoint1");
    r.fall();
    ProfileStore::writeInt("coins", 150);
    // Makes the purchase directly, without the panel's button. The two frames after it cover the
    // reload and the new scene's first frame.
    GamePlay::Instance->SetPositionsOfPlayer();
    r.frames(2);
    // The state must be set at this point, or finding it cleared in the menu would prove nothing.
    ASSERT_TRUE(GamePlay::isCheck);
    GamePlay::Instance->Pause();
    GamePlay::Instance->Menu();
    r.seconds(1.0);
    EXPECT_EQ(r.scene().buildIndex(), game::kMenuScene);
    EXPECT_FALSE(GamePlay::isCheck);
}
