// RunRecorder: records the run of the car it sits on, or plays a replay into it.
#pragma once

#include "game/replay/Replay.h"

#include "engine/core/Component.h"

namespace vehicle {
class CarController;
}

namespace game {

class ReplayPlayback;

// Sits on the player's car beside its CarController. It takes the car's per-step input hook:
// every physics step it notes the inputs the car drives with (and, every `poseEvery` steps, the
// pose before the step), marks the step the level's clock starts and the step that crosses the
// finish, and keeps the run (ReplayStore) when it finishes or its scene ends. When the engine's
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
    // Every frame after the finish, until the trial has timed it: keeps the run as the best if it is.
    void update() override;

private:
    void step(vehicle::DriveInputs& in);
    void keep();

    vehicle::CarController* car_ = nullptr;
    ReplayPlayback* playback_ = nullptr;
    Replay run_;
    int steps_ = 0;
    bool kept_ = false;
    bool awaitingTrial_ = false;  // finished, kept as the last run; the trial's verdict is to come
};

}  // namespace game
