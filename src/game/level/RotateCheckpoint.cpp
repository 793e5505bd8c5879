/*
 * Turns by a set angle on each update without using the frame time, so a higher frame rate spins
 * it faster.
 */
#include "game/level/RotateCheckpoint.h"

#include "engine/core/Transform.h"

namespace game {

void RotateCheckpoint::update() {
    if (rotateX) {
        transform().rotate({rotateSpeed, 0.0f, 0.0f});
    } else if (rotateY) {
        transform().rotate({0.0f, rotateSpeed, 0.0f});
    } else if (rotateZ) {
        transform().rotate({0.0f, 0.0f, rotateSpeed});
    }
}

}  // namespace game
