// ReplayDeck: the engine-wide hand-over of a replay to the run that is to play it.
#pragma once

#include "game/replay/ReplayPlayback.h"

#include "engine/core/Engine.h"

#include <memory>

namespace game {

// The run that starts next plays the replay put here (its car's RunRecorder takes it up), with the
// replay's seed for the run's random draws. Reached through engine.system<ReplayDeck>().
class ReplayDeck : public engine::EngineSystem {
public:
    explicit ReplayDeck(engine::Engine& engine) : engine_(engine) {}

    // The next run of replay.start.level plays `replay`.
    void playNextRun(Replay replay);
    // Called by a run as it starts: the playback for it, or nullptr when it is the player's own.
    ReplayPlayback* beginRun(int level);
    // The playback the running (or last) replayed run uses; nullptr when none was asked for.
    const ReplayPlayback* playback() const { return playback_.get(); }

private:
    engine::Engine& engine_;
    std::unique_ptr<ReplayPlayback> pending_;
    std::unique_ptr<ReplayPlayback> playback_;
};

}  // namespace game
