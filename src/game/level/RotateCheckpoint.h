// RotateCheckpoint: spins a checkpoint marker a fixed angle per frame about one own axis.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RotateCheckpoint : public engine::Component {
public:
    float rotateSpeed = 2.0f;  // degrees per frame
    // The axis; only the first set flag turns (X before Y before Z).
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;

    void update() override;
};

}  // namespace game
