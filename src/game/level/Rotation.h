// Rotation: spins its object at a fixed rate in game time about any of its own axes.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Rotation : public engine::Component {
public:
    // The axes that turn; every set one does, in the order x, y, z.
    bool x = false;
    bool y = false;
    bool z = false;
    float speed = 0.0f;  // degrees per second of game time

    void update() override;
};

}  // namespace game
