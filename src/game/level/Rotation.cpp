/*
 * Scales the speed by the frame's time: 90 degrees per second over a 0.02 s frame turns each set
 * axis by 1.8 degrees.
 */
#include "game/level/Rotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Rotation::update() {
    const float angle = speed * time().deltaTime();
    if (x) {
        transform().rotate({angle, 0.0f, 0.0f});
    }
    if (y) {
        transform().rotate({0.0f, angle, 0.0f});
    }
    if (z) {
        transform().rotate({0.0f, 0.0f, angle});
    }
}

}  // namespace game
