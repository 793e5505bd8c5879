// GameplayGhost: the see-through ghost car of the gameplay scene, built from the kept run the settings choose.
#pragma once

#include "engine/core/Fwd.h"

#include <cstdint>
#include <filesystem>

namespace game {
class GamePlay;
}

namespace game::trial {
class ResultsPanel;
class TrialRun;
}  // namespace game::trial

namespace game::gameplay {

// The kept run the ghost of `level` drives with the stored settings: the best, or the author's;
// empty when the ghost is off or the profile keeps no replays. A custom course (level 0, its digest
// `customDigest`) races its own best.
std::filesystem::path ghostReplayPath(int level, std::uint64_t customDigest = 0);

// When the ghost is on and its run is kept and matches the course and the game, builds "Ghost"
// (the car's model and paint, see-through, no collider, body, sound or trigger) and gives `run` its
// timeline for the splits. Otherwise logs why there is none (`ghost`) and builds nothing. The ghost
// object or nullptr.
engine::Object* addGhost(engine::Scene& scene, trial::TrialRun& run, int level);

// On the level-complete panel `complete`: the gap to the ghost under the run's account
// ("Results/Ghost") and the button "RaceGhost", "RACE THE NEW GHOST", shown after a new record,
// that retries the level at once with the new best run as the ghost.
void addGhostResults(engine::Object& complete, trial::ResultsPanel& results, GamePlay& run);

}  // namespace game::gameplay
