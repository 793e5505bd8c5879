#include "game/level/GamePlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/editor/ui/TestDrive.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/CarSelection.h"
#include "game/level/CheckpointController.h"
#include "game/level/ControlMode.h"
#include "game/level/Numbered.h"
#include "game/level/RandomIndex.h"
#include "game/level/SetShown.h"
#include "game/level/StoredCoins.h"
#include "game/level/LevelSeletion.h"
#include "game/level/PlayerScript.h"
#include "game/level/RunCues.h"
#include "game/level/TimerSeconds.h"
#include "game/level/playerscript1.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <utility>

namespace game {
namespace {

constexpr std::int32_t kLoadReplay = 1;
constexpr std::int32_t kLoadMenu = 2;
constexpr std::int32_t kLoadNext = 3;

bool levelHasShip(int level) { return level == 3 || level == 9; }

void setClip(engine::Object* display, const std::vector<engine::AudioClipRef>& clips, int index) {
    if (display == nullptr || index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        return;
    }
    if (auto* source = display->get<engine::AudioSource>()) {
        source->clip = clips[static_cast<std::size_t>(index)];
    }
}

}  // namespace

void GamePlay::start() {
    time().setTimeScale(1.0f);
    engine().app().setKeepScreenAwake(true);
    ProfileStore::writeInt(ProfileKeys::kEngineSound, 0);
    Instance = this;
    // Taken at once, so that no later load of the scene inherits it.
    const bool quickRetry = std::exchange(isQuickRetry, false);

    if (isCheck) {
        // Resuming at the restore point: no intro, no countdown, the clock runs at once.
        countdownStarted_ = true;
        if (CarSelection::instance != nullptr) {
            CarSelection::instance->CarSelect();
        }
        setShown(skipbutton, false);
        destroyIntro();
        setShown(CarCanvas, true);
        hideSelectedCarLight();
        // After the clock's own set-up, which stopped it.
        TimerSeconds::timerIsRunning = true;
        createShip();
    } else {
        // A restore point belongs to the run in which it was passed: a fresh run starts
        // without one, so a restart cannot be bought with a checkpoint of an earlier run.
        CheckpointController::isCheckpoint = false;
        setShown(CarCam, false);
        startSequence(SkipButtonCall());
        if (quickRetry) {
            pace_ = CountdownPace::quick();
            countdownAsked_ = true;  // straight to the countdown, below, once the voices are set
        }
    }

    const std::int32_t control = ProfileStore::readInt(ProfileKeys::kControl);
    if (control == 0) {
        setControlMode(engine(), ControlModeChoice::SteeringWheel);
    } else if (control == 1) {
        setControlMode(engine(), ControlModeChoice::Buttons);
    }

    randomRange = randomIndex(engine(), static_cast<int>(Count3.size()));
    setClip(Counting[0], Count3, randomRange);
    setClip(Counting[1], Count2, randomRange);
    setClip(Counting[2], Count1, randomRange);
    setClip(Counting[3], CountGo, randomRange);
    for (engine::Object* display : Counting) {
        if (auto* voice = display != nullptr ? display->get<engine::AudioSource>() : nullptr) {
            voice->pitch = pace_.voicePitch;
        }
    }
    if (countdownAsked_) {
        startCountdown();
    }
}

void GamePlay::update() {
    if (ProfileStore::readInt(ProfileKeys::kStartGame) == 1) {
        ProfileStore::writeInt(ProfileKeys::kStartGame, 0);
        startCountdown();
    }
}

void GamePlay::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GamePlay::skip() {
    // A second countdown over the first would run two clocks' worth of displays and start the
    // clock twice; once the countdown is under way the button has done its job.
    if (countdownStarted_) {
        return;
    }
    ProfileStore::writeInt(ProfileKeys::kStartGame, 0);
    startCountdown();
}

void GamePlay::StartEngineSound() { ProfileStore::writeInt(ProfileKeys::kEngineSound, 1); }

void GamePlay::Pause() {
    clickSound();
    time().setTimeScale(0.0f);
    setShown(pausePanel, true);
}

void GamePlay::Resume() {
    clickSound();
    time().setTimeScale(1.0f);
    setShown(pausePanel, false);
}

void GamePlay::TogglePause() {
    if (pausePanel != nullptr && pausePanel->activeSelf()) {
        Resume();
    } else {
        Pause();
    }
}

void GamePlay::Restart() { leave(kLoadReplay); }

void GamePlay::Menu() { leave(kLoadMenu); }

void GamePlay::Next() { leave(kLoadNext); }

void GamePlay::QuickRetry() {
    clickSound();
    time().setTimeScale(1.0f);
    isCheck = false;
    isQuickRetry = true;
    // A panel's scene change still waiting gives way: the player's last choice is the retry.
    ProfileStore::writeInt(ProfileKeys::kLoad, 0);
    engine().scenes().loadScene(scene().buildIndex());
}

void GamePlay::LevelFail() {
    // A fail zone touched on the way down under the sea does not cut the splash's beat short.
    if (seaFailWaiting_) {
        return;
    }
    setShown(levelFailPanel, true);
    RunCues::tell(scene(), &RunCues::failed);
}

void GamePlay::LevelFailInSea() {
    if (seaFailWaiting_ || (levelFailPanel != nullptr && levelFailPanel->activeSelf())) {
        return;
    }
    seaFailWaiting_ = true;
    if (trial::TrialRun::Instance != nullptr) {
        trial::TrialRun::Instance->lose();
    }
    RunCues::tell(scene(), &RunCues::failed);
    startSequence(SeaFailCall());
}

void GamePlay::LevelComplete() {
    // A camera-view shot may have slowed the game; its sequence ends with the car it runs on,
    // which leaves at the finish, so the normal speed would never come back.
    time().setTimeScale(1.0f);
    RunCues::tell(scene(), &RunCues::finished);
    startSequence(LevelCompleteCall());
    CheckpointController::isCheckpoint = false;
}

void GamePlay::CamInputDown() {
    if (playerscript1::Instance != nullptr) {
        playerscript1::Instance->camInput = 1.0f;
    }
}

void GamePlay::CamInputUp() {
    if (playerscript1::Instance != nullptr) {
        playerscript1::Instance->camInput = 0.0f;
    }
}

void GamePlay::ChangeControl() {
    clickSound();
    if (ProfileStore::readInt(ProfileKeys::kControl) == 1) {
        ProfileStore::writeInt(ProfileKeys::kControl, 0);
        setControlMode(engine(), ControlModeChoice::SteeringWheel);
    } else {
        ProfileStore::writeInt(ProfileKeys::kControl, 1);
        setControlMode(engine(), ControlModeChoice::Buttons);
    }
}

void GamePlay::SetPositionsOfPlayer() {
    if (ProfileStore::readInt(ProfileKeys::kCoins) < kCheckpointPrice) {
        setShown(myMsg, true);
        setShown(checkpointPanel, true);
        return;
    }
    if (!CheckpointController::isCheckpoint) {
        setShown(msg2, true);
        setShown(checkpointPanel, true);
        return;
    }
    if (TimerSeconds::timeRemaining <= 0.0f) {
        setShown(time0msg, true);
        setShown(checkpointPanel, true);
        return;
    }
    addStoredCoins(-kCheckpointPrice);
    setShown(levelFailPanel, false);
    time().setTimeScale(1.0f);
    isCheck = true;
    CheckpointController::isCheckpoint = false;
    setShown(loading, true);
    engine().scenes().loadScene(scene().buildIndex());
}

void GamePlay::clickSound() {
    if (auto* source = object().get<engine::AudioSource>()) {
        source->play();
    }
}

void GamePlay::startCountdown() {
    if (countdownStarted_) {
        return;
    }
    // Asked before the set-up step (a console call in the scene's very first moment): there is
    // no car selection to show the car with yet, so the countdown starts when the set-up ends.
    if (Instance != this) {
        countdownAsked_ = true;
        return;
    }
    countdownStarted_ = true;
    if (CarSelection::instance != nullptr) {
        CarSelection::instance->CarSelect();
    }
    holdPlayerCar(true);
    setShown(skipbutton, false);
    destroyIntro();
    setShown(StartCamera, true);
    setShown(Counting[0], true);
    startSequence(StartCounting());
    createShip();
}

void GamePlay::destroyIntro() {
    if (LevelSeletion::Instance == nullptr) {
        return;
    }
    if (engine::Object* intro = LevelSeletion::Instance->StartScene.get()) {
        intro->destroy();
    }
}

void GamePlay::createShip() {
    if (levelHasShip(MainMenu::levelNo)) {
        engine().resources().instantiate("ship", scene());
    }
}

void GamePlay::hideSelectedCarLight() { setShown(numbered(Lights, MainMenu::carNumber), false); }

void GamePlay::leave(std::int32_t load) {
    clickSound();
    time().setTimeScale(1.0f);
    setShown(loading, true);
    ProfileStore::writeInt(ProfileKeys::kLoad, load);
    startSequence(gameplayloading());
}

engine::Sequence GamePlay::SkipButtonCall() {
    co_await engine::seconds(6.0);
    // An intro shorter than this wait has already given way to the countdown; the button would
    // come back over it and do nothing.
    if (!countdownStarted_) {
        setShown(skipbutton, true);
    }
}

engine::Sequence GamePlay::StartCounting() {
    const CountdownPace pace = pace_;
    co_await engine::seconds(pace.step);
    setShown(Counting[0], false);
    setShown(Counting[1], true);
    co_await engine::seconds(pace.step);
    setShown(Counting[1], false);
    setShown(Counting[2], true);
    co_await engine::seconds(pace.step);
    setShown(Counting[2], false);
    setShown(Counting[3], true);
    RunCues::tell(scene(), &RunCues::go);
    setShown(CarCam, true);
    setShown(StartCamera, false);
    co_await engine::seconds(pace.goHold);
    setShown(Counting[3], false);
    setShown(CarCanvas, true);
    setShown(CarCam, true);
    hideSelectedCarLight();
    TimerSeconds::timerIsRunning = true;
    holdPlayerCar(false);
}

void GamePlay::holdPlayerCar(bool held) {
    if (auto* car = vehicle::CarController::findPlayer(scene())) {
        car->heldAtStart = held;
    }
}

engine::Sequence GamePlay::gameplayloading() {
    co_await engine::seconds(0.9);
    const int self = scene().buildIndex();
    // A scene change chosen on a panel is never a checkpoint restart, even when it comes within
    // the second in which the previous restart is still being finished.
    switch (ProfileStore::readInt(ProfileKeys::kLoad)) {
        case kLoadReplay:
            ProfileStore::writeInt(ProfileKeys::kLoad, 0);
            isCheck = false;
            engine().scenes().loadScene(self);
            break;
        case kLoadMenu:
            ProfileStore::writeInt(ProfileKeys::kLoad, 0);
            isCheck = false;
            engine().scenes().loadScene(editor::sceneAfterRun(engine()));  // a test drive goes back to the editor
            break;
        case kLoadNext:
            isCheck = false;
            if (MainMenu::levelNo == 0) {
                engine().scenes().loadScene(editor::sceneAfterRun(engine()));  // a custom course has no next level
            } else if (MainMenu::levelNo < 10) {
                MainMenu::levelNo = MainMenu::levelNo + 1;
                engine().scenes().loadScene(self);
            } else if (MainMenu::levelNo == 10) {
                engine().scenes().loadScene(kMenuScene);
            }
            ProfileStore::writeInt(ProfileKeys::kLoad, 0);
            break;
        default:
            break;
    }
}

engine::Sequence GamePlay::SeaFailCall() {
    co_await engine::seconds(kSeaFailBeat);
    seaFailWaiting_ = false;
    setShown(levelFailPanel, true);
}

engine::Sequence GamePlay::LevelCompleteCall() {
    co_await engine::seconds(3.0);
    // A custom course pays nothing (a player could otherwise farm coins on a course of 30 m) and
    // has no next level: its panel shows neither.
    const bool custom = playedCustomCourse(engine()) != nullptr;
    if (custom && levelCompletePanel != nullptr) {
        setShown(levelCompletePanel->findChild("Card/Reward"), false);
        setShown(levelCompletePanel->findChild("Card/Next"), false);
    }
    setShown(levelCompletePanel, true);
    if (!custom) {
        addStoredCoins(kLevelReward);
    }
    // The car that keeps the coin display current has left: the reward is shown from here.
    engine::Object* car =
        CarSelection::instance != nullptr ? numbered(CarSelection::instance->cars, MainMenu::carNumber) : nullptr;
    if (auto* player = car != nullptr ? car->get<PlayerScript>() : nullptr) {
        player->showCoins();
    }
}

}  // namespace game
