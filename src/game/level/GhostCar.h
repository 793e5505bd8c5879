// GhostCar: moves a see-through car along a kept run's timeline in step with the player's run clock.
#pragma once

#include "engine/core/Component.h"
#include "game/replay/GhostTrack.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace game {

// Sits on the ghost's root object, which holds only drawing (no collider, body, sound or trigger),
// so the ghost never touches the simulation. It reads the run's time from the scene's TrialRun:
// standing at the start before "go", at the run time while the clock runs, and on in game time
// after the player's finish, fading out after its own.
class GhostCar : public engine::Component {
public:
    // Carried to the next scene: "race the new ghost" asked for the level's best run as the next
    // run's ghost, whatever the settings; the next scene's builder takes it and clears it.
    static inline bool nextRunRacesBest = false;

    // Scene data.
    std::shared_ptr<const GhostTrack> track;
    std::vector<std::shared_ptr<engine::Material>> materials;  // the see-through materials it fades
    float opacity = 0.4f;                                     // alpha while it drives

    // Every frame: its place and opacity at the run's time.
    void update() override;

    double runTime() const { return time_; }

private:
    double time_ = 0.0;
};

}  // namespace game
