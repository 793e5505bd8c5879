#include "game/level/RotateCam.h"

#include "engine/core/Transform.h"

namespace game {

void RotateCam::onEnable() {
    rotateSpeed = kSlowSpeed;
    startSequence(Speedcall());
}

void RotateCam::update() {
    // Per frame, not per second: the spin keeps going while the game is paused.
    if (rotateX) {
        transform().rotate({rotateSpeed, 0.0f, 0.0f});
    } else if (rotateY) {
        transform().rotate({0.0f, rotateSpeed, 0.0f});
    } else if (rotateZ) {
        transform().rotate({0.0f, 0.0f, rotateSpeed});
    }
}

engine::Sequence RotateCam::Speedcall() {
    co_await engine::seconds(0.5);
    rotateSpeed = kFullSpeed;
}

}  // namespace game
