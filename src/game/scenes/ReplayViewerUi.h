// ReplayViewerUi: the replay viewer's part of the gameplay scene (its screen, its orbit camera),
// and the results panel's "WATCH REPLAY".
#pragma once

#include "engine/core/Fwd.h"

#include <vector>

namespace game {

class GamePlay;
class RunRecorder;

namespace gameplay {
struct Cameras;
}

// Whether the gameplay scene now being built is one the player watches (ViewerSession).
bool buildingReplayViewer(engine::Scene& scene);

// The viewer on `runObject`: the controls' layer, the orbit camera and the ReplayViewer wired to
// the scene's cameras. `playerControls` (the driving controls, the HUD's buttons, the run's panels)
// are kept hidden while watching: the player's input is off and the replayed run is no run of theirs.
void addReplayViewer(engine::Scene& scene, engine::Object& runObject, RunRecorder& recorder, GamePlay& run,
                     const gameplay::Cameras& cams, std::vector<engine::Object*> playerControls);

// "WATCH REPLAY" on the level-complete panel: this run, as kept as the level's last.
void addWatchReplayButton(engine::Scene& scene, engine::Object& completePanel);

}  // namespace game
