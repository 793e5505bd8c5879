/*
 * Runs the life of a viewing: watch checks the replay and sets the player's profile aside, begin
 * queues the replay and starts its level, restartAt does that again for a seek, and leave puts the
 * player's state back. A stored replay is what marks watching as on, so replay() may be called
 * only while watching() is true.
 */
#include "game/replay/ViewerSession.h"

#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileSandbox.h"
#include "game/replay/ReplayDeck.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunDigests.h"
#include "game/scenes/GameSetup.h"

#include "engine/core/Log.h"

namespace game {

const char* viewerCameraName(ViewerCamera camera) {
    switch (camera) {
        case ViewerCamera::Follow: return "follow";
        case ViewerCamera::Course: return "course";
        case ViewerCamera::Orbit: return "orbit";
    }
    return "follow";
}

ViewerSession::ViewerSession(engine::Engine& engine) : engine_(engine) {}

ViewerSession::~ViewerSession() = default;

bool ViewerSession::watch(const Replay& replay, ViewerEntry from, std::string& error, std::optional<RunTimes> times) {
    // Refusal comes before any change, so a failed call leaves a viewing already under way
    // untouched.
    if (const std::optional<std::string> refusal = replayRefusal(replay)) {
        error = *refusal;
        return false;
    }
    // Opening another replay while watching keeps the values saved first, so leave still restores
    // the player's own choice.
    if (!watching()) {
        playerLevel_ = MainMenu::levelNo;
        playerCar_ = MainMenu::carNumber;
        sandbox_ = std::make_unique<ProfileSandbox>();
    }
    replay_ = replay;
    times_ = std::move(times);
    entry_ = from;
    carry = {};
    engine::Log::info("replay", "watching level {}, car {} ({:.2f} s)", replay.start.level, replay.start.car,
                      replay.finishTime());
    begin();
    return true;
}

// A replay without matching times still opens; only an unreadable or refused replay fails.
bool ViewerSession::watchKept(int level, bool best, ViewerEntry from, std::string& error) {
    const std::filesystem::path path = best ? bestReplayPath(level) : lastReplayPath(level);
    if (path.empty()) {
        error = "this profile keeps no replays";
        return false;
    }
    std::string why;
    const std::optional<Replay> replay = readReplayFile(path, why);
    if (!replay) {
        error = why;
        return false;
    }
    return watch(*replay, from, error, readRunTimesOf(path, *replay));
}

void ViewerSession::begin() {
    GamePlay::isCheck = false;
    GamePlay::isQuickRetry = false;
    // Queued before the level starts, because RunRecorder asks the deck for a replay in its
    // start().
    engine_.system<ReplayDeck>().playNextRun(*replay_);
    startLevelDirectly(engine_, replay_->start.level, replay_->start.car);
}

void ViewerSession::restartAt(int step) {
    if (!watching()) {
        return;
    }
    // Only the seek target changes; camera, speed, pause and found checkpoints carry over.
    carry.seekStep = step;
    begin();
}

void ViewerSession::leave() {
    if (!watching()) {
        return;
    }
    replay_.reset();
    times_.reset();
    // Ends the sandbox before the menu is loaded.
    sandbox_.reset();
    MainMenu::levelNo = playerLevel_;
    MainMenu::carNumber = playerCar_;
    engine_.time().setTimeScale(1.0f);
    levelMapReturn_ = true;
    engine_.scenes().loadScene(kMenuScene);
}

// Reading clears the flag, so one leave opens the level map once.
bool ViewerSession::takeLevelMapReturn() {
    const bool was = levelMapReturn_;
    levelMapReturn_ = false;
    return was;
}

}  // namespace game
