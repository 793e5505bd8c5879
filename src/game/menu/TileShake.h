// TileShake: a short side-to-side shake of a widget, the level map's "no" to a touch on a shut level.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class TileShake : public engine::Component {
public:
    float duration = 0.35f;   // s of real time
    float amplitude = 12.0f;  // px at the start, dying away to nothing
    float frequency = 22.0f;  // swings per second

    void awake() override;
    void update() override;
    void onDisable() override;
    // Starts the shake again from its beginning.
    void shake();
    bool shaking() const { return left_ > 0.0f; }

private:
    glm::vec3 rest_{0.0f};
    float left_ = 0.0f;
};

}  // namespace game
