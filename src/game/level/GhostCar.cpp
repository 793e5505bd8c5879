/*
 * Each frame settles on one time, then takes both the pose and the fade from the track at that
 * time.
 */
#include "game/level/GhostCar.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/trial/TrialRun.h"

namespace game {

void GhostCar::update() {
    if (track == nullptr) {
        return;
    }
    const trial::TrialRun* run = trial::TrialRun::Instance;
    if (run != nullptr && !run->finished()) {
        // Copied rather than summed, so the ghost cannot drift from the player's clock.
        time_ = run->clock().elapsed();
    } else if (run != nullptr) {
        time_ += time().deltaTime();  // the player is through: the ghost drives on to its own finish
    }
    const PoseSample pose = track->poseAt(time_);
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    // With opacity 0.4, a track opacity of 0.5 gives alpha 0.2.
    const float alpha = opacity * track->opacityAt(time_);
    for (const std::shared_ptr<engine::Material>& m : materials) {
        glm::vec4 c = m->color();
        c.a = alpha;
        m->setColor(c);
    }
    if (alpha <= 0.0f) {
        object().setActive(false);
    }
}

}  // namespace game
