// ReplayRun: starting a replayed run, and re-simulating one to check that it reproduces.
#pragma once

#include "game/replay/ReplayPlayback.h"

#include <string>

namespace engine {
class Engine;
class Host;
}  // namespace engine

namespace game {

// Starts the replay's level with its car, its seed and its inputs; the intro is skipped as soon
// as the run controller is up (within the next frames). False, with `error`, when the replay does
// not belong to this game or course (replayRefusal) or the level cannot start.
bool startReplay(engine::Host& host, const Replay& replay, std::string& error);

// Plays `replay` to its finish (or its end) on `host` and says whether every pose sample and the
// finish step came out as recorded; `message` says what was found.
PlaybackVerdict verifyReplay(engine::Host& host, const Replay& replay, std::string& message);

}  // namespace game
