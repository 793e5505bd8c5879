// Quick retry on the real gameplay scene: from each panel, the keys, the pad button and the
// console, the level starts again at once without its intro, with the short countdown, in the
// same car, and nothing of the last attempt is left.
#include "GameplaySceneSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Automation.h"
#include "engine/core/Input.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelSeletion.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using game::GamePlay;
using game::TimerSeconds;
using leveltest::GameplayRun;

namespace {

const std::string kItems = "Course01/Items/";
constexpr int kCar = 3;

GamePlay& run() { return *GamePlay::Instance; }

// Level 1 in car 3 with an engine upgrade, well under way: a coin taken, a checkpoint passed,
// the clock running down.
struct RunUnderWay : GameplayRun {
    float fullTime = 0.0f;  // the level's time limit, as a fresh run starts with it

    RunUnderWay() : GameplayRun(1, kCar) {
        game::ProfileStore::writeInt("LvlEngine" + std::to_string(kCar - 1), 5);
        game::startLevelDirectly(engine, 1, kCar);  // built again, with the upgrade
        frames(2);
        fullTime = TimerSeconds::timeRemaining;
        run().skip();
        seconds(8.6);
        enter(kItems + "Coin1");
        enter(kItems + "Checkpoint1");
        seconds(1.0);
    }
    vehicle::CarController& controller() { return *car(kCar).get<vehicle::CarController>(); }
    void enter(const std::string& path) {
        engine::Object& o = at(path);
        controller().teleport(o.transform().position(), o.transform().rotation());
        frames(2);
    }
    // Course coins spin on a child of their still pick-up volume; a taken coin hides that child.
    bool coinTaken() { return !at(kItems + "Coin1/Visual").activeSelf(); }
    void releaseRetryKeys() {
        engine.input().setKey("R", false);
        engine.input().setKey("Backspace", false);
        engine.input().setButton("back", false);
    }
};

struct Way {
    const char* name;
    std::function<void(RunUnderWay&)> press;  // asks for the retry; the next frame answers it
};

const std::array<Way, 7> kWays{{
    {"pause panel",
     [](RunUnderWay& r) {
         run().Pause();
         r.click("PausePanel/Card/Retry");
     }},
    {"failed panel",
     [](RunUnderWay& r) {
         r.enter("Course01/FailZones/Sea");
         r.seconds(game::GamePlay::kSeaFailBeat);  // the splash's beat before the panel
         ASSERT_TRUE(r.shown("LevelFailPanel"));
         r.click("LevelFailPanel/Card/Retry");
     }},
    {"complete panel",
     [](RunUnderWay& r) {
         run().LevelComplete();
         r.seconds(3.05);
         ASSERT_TRUE(r.shown("LevelCompletePanel"));
         r.click("LevelCompletePanel/Card/Retry");
     }},
    {"key R", [](RunUnderWay& r) { r.engine.input().setKey("R", true); }},
    {"key Backspace", [](RunUnderWay& r) { r.engine.input().setKey("Backspace", true); }},
    {"pad back", [](RunUnderWay& r) { r.engine.input().setButton("back", true); }},
    {"console",
     [](RunUnderWay& r) {
         const auto* op = r.engine.automation().operation("GamePlay.QuickRetry");
         ASSERT_NE(op, nullptr);
         EXPECT_FALSE((*op)(r.scene(), std::nullopt).failed());
     }},
}};

}  // namespace

TEST(QuickRetry, EveryWayStartsTheLevelAgainAtOnceWithNothingOfTheLastAttempt) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        RunUnderWay r;
        ASSERT_TRUE(r.coinTaken());
        ASSERT_TRUE(game::CheckpointController::isCheckpoint);
        ASSERT_LT(TimerSeconds::timeRemaining, r.fullTime - 1.0f);
        const vehicle::CarSettings tuning = r.controller().settings;

        const int loads = r.engine.scenes().loadsDone();
        way.press(r);
        r.frames(1);  // the frame that answers the press switches to the new scene
        r.releaseRetryKeys();
        EXPECT_EQ(r.engine.scenes().loadsDone(), loads + 1);
        EXPECT_EQ(r.scene().buildIndex(), game::kGameplayScene);
        r.frames(1);  // the set-up

        // Straight into the countdown: no intro made, no skip button.
        EXPECT_FALSE(game::LevelSeletion::Instance->StartScene);
        EXPECT_EQ(r.scene().findPath("Intro01"), nullptr);
        EXPECT_TRUE(run().countdownStarted());
        EXPECT_TRUE(r.shown("Counting/Three"));
        EXPECT_FALSE(r.shown("HUD/Skip"));
        EXPECT_FALSE(GamePlay::isQuickRetry) << "taken by the scene it was meant for";
        // An ordinary fresh run otherwise.
        EXPECT_FALSE(r.coinTaken());
        EXPECT_FALSE(game::CheckpointController::isCheckpoint);
        EXPECT_FALSE(GamePlay::isCheck);
        EXPECT_FLOAT_EQ(TimerSeconds::timeRemaining, r.fullTime);
        EXPECT_FALSE(TimerSeconds::timerIsRunning);
        EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f);
        EXPECT_FALSE(r.engine.system<engine::AudioMixer>().paused());
        for (const char* panel : {"PausePanel", "LevelFailPanel", "LevelCompletePanel", "Loading"}) {
            EXPECT_FALSE(r.shown(panel)) << panel;
        }
        // The same car with the same tuning.
        EXPECT_EQ(game::MainMenu::carNumber, kCar);
        EXPECT_TRUE(r.car(kCar).activeSelf());
        EXPECT_FALSE(r.car(1).activeSelf());
        EXPECT_FLOAT_EQ(r.controller().settings.enginePower, tuning.enginePower);
        EXPECT_FLOAT_EQ(r.controller().settings.maxDriveForce, tuning.maxDriveForce);
        EXPECT_FLOAT_EQ(r.controller().settings.topSpeed, tuning.topSpeed);
        EXPECT_FLOAT_EQ(r.controller().settings.grip, tuning.grip);
    }
}

// Three, two, one at 0.4 s and go for 0.3 s: the car drives 1.5 s after the retry, its voices
// sped up to fit.
TEST(QuickRetry, TheCountdownTakesASecondAndAHalfWithTheVoicesSpedUp) {
    RunUnderWay r;
    r.engine.input().setKey("R", true);
    r.frames(1);
    r.releaseRetryKeys();
    r.frames(1);  // the set-up starts the countdown
    EXPECT_DOUBLE_EQ(run().countdownPace().total(), 1.5);
    EXPECT_LT(run().countdownPace().total(), game::CountdownPace::ordinary().total());
    EXPECT_GT(r.at("Counting/Three").get<engine::AudioSource>()->pitch, 1.0f);

    struct Step {
        double at;  // s after the countdown's start
        const char* display;
        bool driving;
    };
    const std::array<Step, 6> steps{{
        {0.35, "Counting/Three", false},
        {0.45, "Counting/Two", false},
        {0.85, "Counting/One", false},
        {1.25, "Counting/Go", false},
        {1.45, "Counting/Go", false},
        {1.55, nullptr, true},
    }};
    double elapsed = 0.0;
    for (const Step& s : steps) {
        r.seconds(s.at - elapsed);
        elapsed = s.at;
        for (const char* display : {"Counting/Three", "Counting/Two", "Counting/One", "Counting/Go"}) {
            EXPECT_EQ(r.shown(display), s.display != nullptr && std::string(display) == s.display)
                << display << " at " << s.at;
        }
        EXPECT_EQ(r.shown("CarCanvas"), s.driving) << "at " << s.at;
        EXPECT_EQ(TimerSeconds::timerIsRunning, s.driving) << "at " << s.at;
    }
}

// The retry only shortens the start it was asked for: Restart afterwards is the ordinary one.
TEST(QuickRetry, RestartAfterARetryShowsTheIntroAndTheOrdinaryCountdown) {
    RunUnderWay r;
    run().QuickRetry();
    r.frames(2);
    run().Restart();
    r.seconds(1.0);
    EXPECT_TRUE(game::LevelSeletion::Instance->StartScene) << "the intro is back";
    EXPECT_FALSE(run().countdownStarted());
    run().skip();
    EXPECT_DOUBLE_EQ(run().countdownPace().total(), game::CountdownPace::ordinary().total());
    EXPECT_FLOAT_EQ(r.at("Counting/Three").get<engine::AudioSource>()->pitch, 1.0f);
}

// A panel's change still waiting out its 0.9 s gives way to a retry asked in the meantime.
TEST(QuickRetry, ARetryWinsOverAPanelChangeStillWaiting) {
    RunUnderWay r;
    run().Pause();
    r.click("PausePanel/Card/Menu");
    r.seconds(0.5);
    r.engine.input().setKey("R", true);
    r.frames(1);
    r.releaseRetryKeys();
    r.seconds(1.0);
    EXPECT_EQ(r.scene().buildIndex(), game::kGameplayScene);
    EXPECT_TRUE(run().countdownStarted());
    EXPECT_EQ(game::ProfileStore::readInt("load"), 0);
}
