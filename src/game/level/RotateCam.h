// RotateCam: spins its object a fixed angle per frame about one own axis, slowly for its first half second.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RotateCam : public engine::Component {
public:
    // Scene data: the axis; only the first set flag turns (X before Y before Z).
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;

    // Degrees per frame at the slow start and after it.
    static constexpr float kSlowSpeed = 0.1f;
    static constexpr float kFullSpeed = 1.0f;

    void onEnable() override;
    void update() override;

    float speed() const { return rotateSpeed; }

private:
    engine::Sequence Speedcall();

    float rotateSpeed = kSlowSpeed;  // degrees per frame
};

}  // namespace game
