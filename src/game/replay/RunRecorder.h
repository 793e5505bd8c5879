// RunRecorder: records the run of the car it sits on, or plays a replay into it.
#pragma once

#include "game/replay/Replay.h"
#include "game/replay/RunTimes.h"

#include "engine/core/Component.h"

#include <optional>

namespace vehicle {
class CarController;
}

namespace game {

class ReplayPlayback;

// Sits on the player's car beside its CarController. It takes the car's per-step input hook:
// every physics step it notes the inputs the car drives with (and, every `poseEvery` steps, the
// pose before the step), marks the step the level's clock starts and the step that crosses the
// finish, goes on until the scene's TrialRun has timed that finish (its gate lies a step or so
// past the finish trigger, so a replay drives to the very crossing the trial timed), and keeps the
// run (ReplayStore) with the trial's times beside it then, or when its scene ends. When the engine's
// ReplayDeck holds a replay for this level, it feeds that replay's inputs instead and records nothing.
// A finished run becomes the level's best when the scene's TrialRun says it set the record (or no
// kept best plays any more), with the trial's times beside it; without a TrialRun, when it is
// faster in steps.
class RunRecorder : public engine::Component {
public:
    // Steps between pose samples (1..1000).
    int poseEvery = 25;

    const Replay& run() const { return run_; }
    int steps() const { return steps_; }
    bool playingBack() const { return playback_ != nullptr; }
    // The replay fed into the car; nullptr for the player's own run.
    const ReplayPlayback* playback() const { return playback_; }

    // Component hooks. start: takes the car's hook and notes the run's start. onTriggerEnter: the
    // finish. onDestroy: keeps an unfinished run as the level's last.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onDestroy() override;
    // Every frame: notes the trial's times; once the trial has timed the finish, keeps the run as
    // the last, and as the best if it is.
    void update() override;

private:
    void step(vehicle::DriveInputs& in);
    // The finish is crossed and the trial has timed it (or there is no trial): nothing more to note.
    bool recordingEnded() const;
    void keep();

    vehicle::CarController* car_ = nullptr;
    ReplayPlayback* playback_ = nullptr;
    Replay run_;
    int steps_ = 0;
    bool kept_ = false;
    bool awaitingTrial_ = false;  // the finish trigger is crossed; the trial's timing is to come
    std::optional<RunTimes> trialTimes_;  // the trial's times as they last changed
};

}  // namespace game
