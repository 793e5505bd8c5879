// The level run on the real gameplay scene: intro, skip, countdown, clock, pause, failure,
// completion and the scene changes that leave it.
#include "GameplaySceneSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/level/CarSelection.h"
#include "game/level/GamePlay.h"
#include "game/level/ControlMode.h"
#include "game/level/LevelSeletion.h"
#include "game/menu/MainMenu.h"
#include "vehicle/CarController.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarCamera.h"
#include "vehicle/DriveControls.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using game::GamePlay;
using game::ProfileStore;
using game::TimerSeconds;
using leveltest::GameplayRun;

namespace {

const std::array<std::string, 4> kCounting{"Counting/Three", "Counting/Two", "Counting/One", "Counting/Go"};

// Which countdown display is shown (-1: none).
int countdownShown(GameplayRun& r) {
    int shown = -1;
    for (int k = 0; k < 4; ++k) {
        if (r.shown(kCounting[static_cast<std::size_t>(k)])) {
            EXPECT_EQ(shown, -1) << "two displays at once";
            shown = k;
        }
    }
    return shown;
}

GamePlay& run() { return *GamePlay::Instance; }

}  // namespace

TEST(RunFlow, AFreshRunShowsTheIntroAndTheSkipButtonAfterSixSeconds) {
    GameplayRun r;
    r.frames(1);
    ASSERT_NE(game::LevelSeletion::Instance, nullptr);
    EXPECT_TRUE(game::LevelSeletion::Instance->StartScene) << "the intro was made";
    EXPECT_EQ(r.text("HUD/Top/LevelNo"), "01");
    EXPECT_FALSE(r.shown("CarCam"));
    EXPECT_FALSE(r.car().activeSelf());
    EXPECT_FALSE(TimerSeconds::timerIsRunning);
    EXPECT_EQ(ProfileStore::readInt("EngineSound"), 0);
    EXPECT_TRUE(r.engine.app().keepScreenAwake());
    r.seconds(5.9);
    EXPECT_FALSE(r.shown("HUD/Skip"));
    r.seconds(0.15);
    EXPECT_TRUE(r.shown("HUD/Skip"));
}

// From the skip to the clock's start: three, two, one at 2.5 s each and go for 1 s.
TEST(RunFlow, SkipRunsTheCountdownAndTheClockStartsEightAndAHalfSecondsLater) {
    GameplayRun r;
    r.seconds(6.1);
    r.click("HUD/Skip");
    EXPECT_TRUE(r.car().activeSelf());
    EXPECT_FALSE(r.shown("HUD/Skip"));
    EXPECT_TRUE(r.shown("Cars/StartCamera"));
    EXPECT_EQ(countdownShown(r), 0);
    r.frames(1);  // the intro goes at the end of the skip's frame
    EXPECT_FALSE(game::LevelSeletion::Instance->StartScene);
    ASSERT_NE(game::CarSelection::instance, nullptr);
    EXPECT_EQ(game::CarSelection::instance->myCam->target(), r.car().get<vehicle::CarController>());

    struct Step {
        double at;  // s after the skip
        int display;
        bool followCamera;
        bool clock;
    };
    const std::array<Step, 6> steps{{
        {2.4, 0, false, false},
        {2.6, 1, false, false},
        {5.1, 2, false, false},
        {7.6, 3, true, false},
        {8.4, 3, true, false},
        {8.6, -1, true, true},
    }};
    double elapsed = 1.0 / 60.0;
    for (const Step& s : steps) {
        r.seconds(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(countdownShown(r), s.display) << "at " << s.at;
        EXPECT_EQ(r.shown("CarCam"), s.followCamera) << "at " << s.at;
        EXPECT_EQ(TimerSeconds::timerIsRunning, s.clock) << "at " << s.at;
    }
    EXPECT_TRUE(r.shown("CarCanvas"));
    EXPECT_FALSE(r.shown("Cars/StartCamera"));
    EXPECT_FALSE(r.shown("Cars/Car #1/CountdownLight"));
    EXPECT_EQ(ProfileStore::readInt("EngineSound"), 1) << "the engines start with the driving controls";
}

// Once the countdown runs, neither the skip nor a late intro signal starts a second one, and a
// skip before six seconds keeps the button away for good.
TEST(RunFlow, TheCountdownStartsOnceWhateverAsksForItAgain) {
    GameplayRun r;
    r.seconds(1.0);
    ProfileStore::writeInt("StartGame", 1);  // the intro's end signal
    r.frames(1);
    EXPECT_EQ(ProfileStore::readInt("StartGame"), 0);
    EXPECT_EQ(countdownShown(r), 0);
    r.seconds(3.0);
    ASSERT_EQ(countdownShown(r), 1);
    run().skip();
    ProfileStore::writeInt("StartGame", 1);
    r.frames(1);
    EXPECT_EQ(countdownShown(r), 1) << "no display of a second countdown";
    r.seconds(3.0);  // six seconds after the start
    EXPECT_FALSE(r.shown("HUD/Skip"));
    r.seconds(2.6);  // 8.5 s after the first start, and no second clock start to come
    EXPECT_TRUE(TimerSeconds::timerIsRunning);
    const float left = TimerSeconds::timeRemaining;
    r.seconds(5.0);
    EXPECT_NEAR(left - TimerSeconds::timeRemaining, 5.0f, 0.05f);
    EXPECT_EQ(countdownShown(r), -1);
}

// A console call can come before the run controller's first frame; the countdown then starts as
// soon as the set-up has shown what it needs.
TEST(RunFlow, ASkipBeforeTheFirstFrameStartsTheCountdownAtTheSetUp) {
    GameplayRun r;
    r.scene().findComponent<GamePlay>()->skip();
    r.frames(1);
    EXPECT_TRUE(r.car().activeSelf());
    EXPECT_EQ(countdownShown(r), 0);
    r.seconds(8.6);
    EXPECT_TRUE(TimerSeconds::timerIsRunning);
    EXPECT_TRUE(r.shown("CarCanvas"));
}

TEST(RunFlow, PauseFreezesTheCountdownAndTheClockAndResumeGoesOn) {
    GameplayRun r;
    r.frames(1);
    run().skip();
    r.seconds(2.0);
    r.click("HUD/Pause");
    EXPECT_TRUE(r.shown("PausePanel"));
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(r.engine.system<engine::AudioMixer>().paused());
    r.seconds(10.0);
    EXPECT_EQ(countdownShown(r), 0);
    r.click("PausePanel/Card/Resume");
    EXPECT_FALSE(r.shown("PausePanel"));
    EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(r.engine.system<engine::AudioMixer>().paused());
    r.seconds(0.4);
    EXPECT_EQ(countdownShown(r), 0);
    r.seconds(0.2);
    EXPECT_EQ(countdownShown(r), 1) << "2.5 s of game time after the start";

    r.seconds(6.2);
    ASSERT_TRUE(TimerSeconds::timerIsRunning);
    run().Pause();
    const float left = TimerSeconds::timeRemaining;
    r.seconds(3.0);
    EXPECT_EQ(TimerSeconds::timeRemaining, left);
    run().Resume();
    r.seconds(1.0);
    EXPECT_NEAR(left - TimerSeconds::timeRemaining, 1.0f, 0.02f);
}

// P, Escape and the pad's Start pause a run and resume it, each by a tap shorter than a frame
// (down and up before the frame that reads them).
TEST(RunFlow, PauseKeysTogglePauseEvenWithTapsBetweenTwoFrames) {
    GameplayRun r;
    r.frames(1);
    run().skip();
    r.seconds(8.6);
    ASSERT_TRUE(r.shown("CarCanvas"));
    engine::Input& input = r.engine.input();
    for (const char* key : {"P", "Escape", "pad:start"}) {
        for (const bool paused : {true, false}) {
            input.setKey(key, true);
            input.setKey(key, false);
            r.frames(2);
            EXPECT_EQ(r.shown("PausePanel"), paused) << key;
            EXPECT_FLOAT_EQ(r.engine.time().timeScale(), paused ? 0.0f : 1.0f) << key;
        }
    }
}

// The stored effects volume reaches every sound of a run (engines, countdown voices, chimes,
// coins) through the mixer; only the music and the click keep volumes of their own.
TEST(RunFlow, EveryGameSoundFollowsTheEffectsVolume) {
    GameplayRun r;
    ProfileStore::writeFloat("UISound", 0.3f);
    ProfileStore::writeFloat("UISound00", 1.0f);
    r.frames(1);
    EXPECT_FLOAT_EQ(r.engine.system<engine::AudioMixer>().categoryVolume(engine::AudioCategory::Effects), 0.3f);
    int effects = 0;
    for (engine::AudioSource* s : r.scene().findComponents<engine::AudioSource>()) {
        if (s->category == engine::AudioCategory::Effects) {
            ++effects;
        } else {
            EXPECT_TRUE(s->category == engine::AudioCategory::Music || s->volume == 0.3f) << s->object().path();
        }
    }
    EXPECT_GT(effects, 0);
    for (const char* path : {"Counting/Three", "Counting/Go", "Cars/Car #1"}) {
        const auto* source = r.at(path).get<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << path;
        EXPECT_EQ(source->category, engine::AudioCategory::Effects) << path;
    }
}

TEST(RunFlow, ClockShowsSecondsLeftPlusOneWarnsUnderFiveAndFailsAtZero) {
    struct Case {
        float left;
        const char* text;
    };
    const std::array<Case, 6> cases{{{65.5f, "01:06"}, {65.0f, "01:06"}, {0.2f, "00:01"}, {59.99f, "01:00"},
                                     {-0.5f, "00:00"}, {89.0f + 59.0f / 60.0f, "01:30"}}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimerSeconds::clockText(c.left), c.text) << c.left;
    }

    EXPECT_EQ(TimerSeconds::restingClockText(60.0f), "01:00");
    EXPECT_EQ(TimerSeconds::restingClockText(89.5f), "01:30");

    GameplayRun r;
    r.frames(1);
    EXPECT_EQ(r.text("HUD/Top/Clock"), "01:00") << "the intro shows the level's 60 s";
    run().skip();
    r.seconds(8.5);
    ASSERT_TRUE(TimerSeconds::timerIsRunning);
    EXPECT_EQ(r.text("HUD/Top/Clock"), "01:00") << "the countdown shows it too, up to the first running frame";
    r.frames(1);
    EXPECT_EQ(r.text("HUD/Top/Clock"), "01:00") << "level 1 has 60 s";

    // With frames of 0.02 s: 5.01 s left shows the warning in the frame that goes below 5;
    // 5.02 s lands on exactly 5 s, which does not warn yet.
    TimerSeconds::timeRemaining = 5.02f;
    r.engine.frame(0.02);
    EXPECT_FALSE(r.shown("HUD/TimeOut"));
    r.engine.frame(0.02);
    EXPECT_TRUE(r.shown("HUD/TimeOut"));

    TimerSeconds::timeRemaining = 0.01f;
    r.engine.frame(0.02);
    EXPECT_EQ(r.text("HUD/Top/Clock"), "00:00");
    EXPECT_TRUE(TimerSeconds::timerIsRunning) << "the frame that reaches 0 still only shows it";
    EXPECT_FALSE(r.shown("LevelFailPanel"));
    r.engine.frame(0.02);
    EXPECT_FALSE(TimerSeconds::timerIsRunning);
    EXPECT_EQ(TimerSeconds::timeRemaining, 0.0f);
    EXPECT_TRUE(r.shown("LevelFailPanel"));
    EXPECT_FALSE(r.shown("HUD/TimeOut"));
}

TEST(RunFlow, ACompletedLevelPaysTwoThousandCoinsThreeSecondsLaterEveryTime) {
    GameplayRun r;
    ProfileStore::writeInt("coins", 40);
    game::CheckpointController::isCheckpoint = true;
    r.frames(1);
    run().LevelComplete();
    EXPECT_FALSE(game::CheckpointController::isCheckpoint);
    r.seconds(2.9);
    EXPECT_FALSE(r.shown("LevelCompletePanel"));
    EXPECT_EQ(ProfileStore::readInt("coins"), 40);
    r.seconds(0.15);
    EXPECT_TRUE(r.shown("LevelCompletePanel"));
    EXPECT_EQ(ProfileStore::readInt("coins"), 2040);
    EXPECT_EQ(ProfileStore::readInt("levels"), 2) << "the panel opens the next level";
    run().LevelComplete();  // a replay pays again
    r.seconds(3.05);
    EXPECT_EQ(ProfileStore::readInt("coins"), 4040);
}

TEST(RunFlow, PanelButtonsLeaveAfterNineTenthsOfASecond) {
    struct Case {
        const char* button;
        int level;
        int scene;      // build index loaded
        int nextLevel;  // levelNo afterwards
    };
    const std::array<Case, 5> cases{{
        {"PausePanel/Card/Restart", 1, game::kGameplayScene, 1},
        {"LevelFailPanel/Card/Menu", 1, game::kMenuScene, 1},
        {"LevelCompletePanel/Card/Next", 1, game::kGameplayScene, 2},
        {"LevelCompletePanel/Card/Next", 9, game::kGameplayScene, 10},
        {"LevelCompletePanel/Card/Next", 10, game::kMenuScene, 10},
    }};
    for (const Case& c : cases) {
        GameplayRun r(c.level);
        r.frames(1);
        r.at(c.button).parent()->parent()->setActive(true);  // the panel is shown
        run().Pause();                                       // and the game paused under it
        // A run that was itself a checkpoint restart, with its clock and engines running.
        GamePlay::isCheck = true;
        TimerSeconds::timerIsRunning = true;
        ProfileStore::writeInt("EngineSound", 1);
        const int loads = r.engine.scenes().loadsDone();
        engine::AudioSource& clickSound = *run().object().get<engine::AudioSource>();
        clickSound.stop();
        r.click(c.button);
        EXPECT_TRUE(clickSound.isPlaying()) << c.button << " clicks";
        EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f) << c.button;
        EXPECT_TRUE(r.shown("Loading")) << c.button;
        r.seconds(0.85);
        EXPECT_EQ(r.engine.scenes().loadsDone(), loads) << c.button;
        r.seconds(0.1);
        EXPECT_EQ(r.engine.scenes().loadsDone(), loads + 1) << c.button;
        EXPECT_EQ(r.scene().buildIndex(), c.scene) << c.button;
        EXPECT_EQ(game::MainMenu::levelNo, c.nextLevel) << c.button;
        EXPECT_EQ(ProfileStore::readInt("load"), 0) << c.button;
        EXPECT_FALSE(GamePlay::isCheck) << c.button << ": a chosen scene change is no checkpoint restart";
        if (c.scene == game::kGameplayScene) {
            // The new run's set-up: clock stopped for the intro, engines silent.
            EXPECT_FALSE(TimerSeconds::timerIsRunning) << c.button;
            EXPECT_EQ(ProfileStore::readInt("EngineSound"), 0) << c.button;
            // And normal speed, whatever speed the run before it left behind.
            r.engine.time().setTimeScale(0.4f);
            r.engine.scenes().loadScene(game::kGameplayScene);
            r.frames(2);
            EXPECT_FLOAT_EQ(r.engine.time().timeScale(), 1.0f) << c.button;
        }
    }
}

// From an absent key: buttons, then the wheel, then buttons again.
TEST(RunFlow, ChangeControlTogglesTheStoredModeAndTheVehicleSetting) {
    struct Case {
        int after;
        vehicle::ControlMode mode;
    };
    const std::array<Case, 3> cases{{{1, vehicle::ControlMode::Buttons},
                                     {0, vehicle::ControlMode::SteeringWheel},
                                     {1, vehicle::ControlMode::Buttons}}};
    GameplayRun r;
    r.frames(1);
    ASSERT_FALSE(ProfileStore::contains("control"));
    for (const Case& c : cases) {
        r.click("HUD/Control");
        EXPECT_EQ(ProfileStore::readInt("control"), c.after);
        EXPECT_EQ(vehicle::DriveControls::controlMode(r.engine), c.mode);
    }
}

// The stored mode is applied at a run's start over whatever the engine held.
TEST(RunFlow, TheStoredControlModeIsAppliedAtTheRunsStart) {
    struct Case {
        int stored;
        game::ControlModeChoice before;
        vehicle::ControlMode after;
    };
    const std::array<Case, 2> cases{{{0, game::ControlModeChoice::Buttons, vehicle::ControlMode::SteeringWheel},
                                     {1, game::ControlModeChoice::SteeringWheel, vehicle::ControlMode::Buttons}}};
    for (const Case& c : cases) {
        GameplayRun r;
        game::setControlMode(r.engine, c.before);
        ProfileStore::writeInt("control", c.stored);
        r.frames(1);
        EXPECT_EQ(vehicle::DriveControls::controlMode(r.engine), c.after) << c.stored;
    }
}

// Each level shows its two-digit number (level 10 reads "10"); the ship sails on levels 3 and 9
// only, from the countdown on.
TEST(RunFlow, EachLevelShowsItsNumberAndTheShipSailsOnLevelsThreeAndNineOnly) {
    for (int level = 1; level <= 10; ++level) {
        GameplayRun r(level);
        r.frames(1);
        EXPECT_EQ(r.text("HUD/Top/LevelNo"), level < 10 ? "0" + std::to_string(level) : "10") << level;
        EXPECT_EQ(r.scene().find("Ship"), nullptr) << level;
        run().skip();
        r.frames(2);
        EXPECT_EQ(r.scene().find("Ship") != nullptr, level == 3 || level == 9) << level;
    }
}

TEST(RunFlow, OneDrawnIndexPicksTheVoiceOfAllFourCountdownSteps) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        GameplayRun r;
        r.frames(1);
        const int index = run().randomRange;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        const std::array<const char*, 4> words{"three", "two", "one", "go"};
        for (std::size_t k = 0; k < 4; ++k) {
            const engine::AudioSource* voice = r.at(kCounting[k]).get<engine::AudioSource>();
            ASSERT_NE(voice->clip, nullptr);
            EXPECT_EQ(voice->clip->name(), std::string(words[k]) + "_" + std::to_string(index));
        }
    }
}
