#include "game/replay/RunRecorder.h"

#include "game/level/CustomCourseSlot.h"
#include "game/level/GamePlay.h"
#include "game/level/RandomIndex.h"
#include "game/level/TimerSeconds.h"
#include "game/menu/MainMenu.h"
#include "game/replay/ReplayDeck.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunDigests.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace game {

void RunRecorder::start() {
    car_ = object().get<vehicle::CarController>();
    if (car_ == nullptr) {
        engine::Log::error("replay", "'{}' has no CarController; its run is not recorded", object().path());
        return;
    }
    run_.poseEvery = static_cast<std::uint16_t>(std::clamp(poseEvery, 1, 1000));
    run_.start.level = MainMenu::levelNo;
    run_.start.car = MainMenu::carNumber;
    run_.start.seed = engine().system<RunRandom>().seed();
    const CustomCourseSlot* custom = playedCustomCourse(engine());
    run_.start.courseDigest = custom != nullptr ? custom->digest : courseDigest(run_.start.level);
    run_.start.carDigest = carDigest(*car_);
    run_.start.gameVersion = kGameVersion;
    run_.start.fromCheckpoint = GamePlay::isCheck;
    // A two-minute run, so recording never allocates while driving.
    run_.inputs.reserve(6000);
    run_.poses.reserve(6000 / run_.poseEvery + 1);
    playback_ = engine().system<ReplayDeck>().beginRun(run_.start.level);
    if (playback_ != nullptr && playback_->replay().start.carDigest != run_.start.carDigest) {
        playback_->refuse("the car's tuning differs from the one the replay was recorded with");
    }
    car_->stepInputs = [this](vehicle::DriveInputs& in) { step(in); };
}

void RunRecorder::step(vehicle::DriveInputs& in) {
    const int at = steps_++;
    const bool sample = at % run_.poseEvery == 0;
    PoseSample pose;
    if (sample || playback_ != nullptr) {
        pose.position = car_->transform().position();
        pose.rotation = car_->transform().rotation();
    }
    if (playback_ != nullptr) {
        if (playback_->verdict() == PlaybackVerdict::Refused) {
            in = vehicle::DriveInputs{};
        } else {
            playback_->feed(at, pose, in);
        }
        // The level's clock starts at the step it started in the run, whatever the frames of this
        // countdown: the run time and the splits on screen are the run's own. Nothing the car
        // drives with reads it.
        if (at == playback_->replay().clockStartStep) {
            TimerSeconds::timerIsRunning = true;
        } else if (at < playback_->replay().clockStartStep) {
            TimerSeconds::timerIsRunning = false;
        }
        return;
    }
    if (recordingEnded()) {
        return;  // what follows is the results screen
    }
    if (sample) {
        run_.poses.push_back(pose);
    }
    run_.inputs.push_back(in);
    if (run_.clockStartStep < 0 && TimerSeconds::timerIsRunning) {
        run_.clockStartStep = at;
    }
}

bool RunRecorder::recordingEnded() const {
    if (run_.finishStep < 0) {
        return false;
    }
    const trial::TrialRun* trial = trial::TrialRun::Instance;
    return !awaitingTrial_ || trial == nullptr || trial->finished();
}

void RunRecorder::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Finish") || steps_ == 0) {
        return;
    }
    if (playback_ != nullptr) {
        playback_->finishedAt(steps_ - 1);
        return;
    }
    if (run_.finishStep < 0 && run_.clockStartStep >= 0) {
        run_.finishStep = steps_ - 1;
        if (trial::TrialRun::Instance == nullptr) {
            keep();
            return;
        }
        // The trial times the crossing inside its step, a step or so later: the run is kept then,
        // and the trial says whether it is the best.
        awaitingTrial_ = true;
    }
}

void RunRecorder::update() {
    const trial::TrialRun* trial = trial::TrialRun::Instance;
    if (trial == nullptr || playback_ != nullptr || kept_) {
        return;
    }
    // The trial is gone by the time the scene ends: its times so far, for a run kept unfinished.
    if (!trialTimes_ || trialTimes_->gates.size() != trial->gatesPassed().size()) {
        trialTimes_ = timesOf(*trial, run_);
    }
    if (!awaitingTrial_ || !trial->finished()) {
        return;
    }
    awaitingTrial_ = false;
    kept_ = true;
    const RunTimes times = timesOf(*trial, run_);
    std::string error;
    if (!keepLastRun(run_, &times, error)) {
        engine::Log::error("replay", "level {}: the run was not kept: {}", run_.start.level, error);
    }
    if (run_.start.fromCheckpoint || (!trial->newRecord() && bestRunStands(run_))) {
        return;
    }
    if (!keepBestRun(run_, times, error)) {
        engine::Log::error("replay", "level {}: the best run was not kept: {}", run_.start.level, error);
    }
}

void RunRecorder::onDestroy() {
    if (car_ != nullptr && playback_ == nullptr && steps_ > 0) {
        keep();
    }
}

void RunRecorder::keep() {
    if (kept_) {
        return;
    }
    kept_ = true;
    std::string error;
    bool ok = true;
    if (trialTimes_) {
        // A timed run ended before the trial timed a finish: it is kept as the last only, with the
        // trial's times when they are this run's as kept (not when it ended between trigger and gate).
        const bool match = trialTimes_->finishStep == run_.finishStep;
        ok = keepLastRun(run_, match ? &*trialTimes_ : nullptr, error);
    } else {
        ok = keepRun(run_, error);
    }
    if (!ok) {
        engine::Log::error("replay", "level {}: the run was not kept: {}", run_.start.level, error);
    }
}

}  // namespace game
