// GamePlay: the level run controller (intro, countdown, pause, failure, completion, restarts).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/level/CountdownPace.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class GamePlay : public engine::Component {
public:
    // Carried across scenes: this gameplay load is a restart from a checkpoint.
    static inline bool isCheck = false;
    // Carried across scenes: this gameplay load is a quick retry (no intro, the short countdown).
    static inline bool isQuickRetry = false;
    // The one live run controller of the current scene (set before its first frame).
    static inline GamePlay* Instance = nullptr;

    // Scene data, wired by the gameplay scene's builder; none is assigned here.
    engine::Object* pausePanel = nullptr;          // the pause panel
    engine::Object* levelFailPanel = nullptr;      // the level-failed panel
    engine::Object* levelCompletePanel = nullptr;  // the level-complete panel
    engine::Object* loading = nullptr;             // overlay shown while a scene change waits
    engine::Object* CarCam = nullptr;              // the follow camera's object
    engine::Object* CarCanvas = nullptr;           // the on-screen driving controls
    engine::Object* myMsg = nullptr;               // "not enough coins" for a checkpoint restart
    engine::Object* msg2 = nullptr;                // "no checkpoint reached"
    std::int32_t controlNumb = 0;                  // kept for the scene; no operation reads it
    // Countdown displays three, two, one, go; each carries an AudioSource that plays when shown.
    std::array<engine::Object*, 4> Counting{};
    std::vector<engine::Object*> Lights;           // the countdown light of each car, index car number - 1
    engine::Object* skipbutton = nullptr;          // skips the intro (calls skip)
    engine::Object* StartCamera = nullptr;         // the camera of the countdown
    engine::Object* time0msg = nullptr;            // "no time left" for a checkpoint restart
    engine::Object* checkpointPanel = nullptr;     // holds myMsg, msg2 and time0msg
    // Alternative voice clips per countdown step; one index picks from all four, so Count2,
    // Count1 and CountGo hold at least as many clips as Count3.
    std::vector<engine::AudioClipRef> Count3;
    std::vector<engine::AudioClipRef> Count2;
    std::vector<engine::AudioClipRef> Count1;
    std::vector<engine::AudioClipRef> CountGo;
    std::int32_t randomRange = 0;  // the clip index drawn for this run, 0 .. size of Count3 - 1

    // Coins a checkpoint restart costs, and the reward of a completed level.
    static constexpr std::int32_t kCheckpointPrice = 150;
    static constexpr std::int32_t kLevelReward = 2000;
    // Game time between dropping into the sea and the level-failed panel, s.
    static constexpr double kSeaFailBeat = 0.9;

    // Set-up before the first frame; the level content, the clock and the car selection must
    // have been created (and so set up) before this controller.
    void start() override;
    // Every frame: watches for the intro's end signal ("StartGame").
    void update() override;
    void onDestroy() override;

    // Buttons and events of the scene.
    void skip();
    void StartEngineSound();
    void Pause();
    void Resume();
    // The pause control (and its keys P, Escape and the pad's Start): pauses, or resumes a paused run.
    void TogglePause();
    void Restart();
    void Menu();
    void Next();
    // Restarts the level from its start at once, with no intro and the quick countdown, in the
    // same car; everything else is an ordinary fresh run.
    void QuickRetry();
    void LevelFail();
    // The run is lost in the sea: lost at once (the clock stops, the sting plays), but the panel
    // waits kSeaFailBeat s of game time so that the player sees the splash it would hide.
    void LevelFailInSea();
    void LevelComplete();
    void CamInputDown();
    void CamInputUp();
    void ChangeControl();
    void SetPositionsOfPlayer();

    // Whether the countdown has begun (or the run resumed at a checkpoint): skip does nothing then.
    bool countdownStarted() const { return countdownStarted_; }
    // The pace of this run's countdown: the ordinary one, or the quick one after a retry.
    const CountdownPace& countdownPace() const { return pace_; }

private:
    void clickSound();
    void startCountdown();
    void destroyIntro();
    void createShip();
    void hideSelectedCarLight();
    // The player car waits on its brakes from the countdown until the clock runs.
    void holdPlayerCar(bool held);
    void leave(std::int32_t load);

    engine::Sequence SkipButtonCall();
    engine::Sequence StartCounting();
    engine::Sequence gameplayloading();
    engine::Sequence LevelCompleteCall();
    engine::Sequence SeaFailCall();

    bool countdownStarted_ = false;
    bool countdownAsked_ = false;  // skipped before the set-up step ran
    bool seaFailWaiting_ = false;  // lost in the sea, the panel still to come
    CountdownPace pace_ = CountdownPace::ordinary();
};

}  // namespace game
