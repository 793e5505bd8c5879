/*
 * Copies the marker's position at each enable; without a marker, nothing moves.
 */
#include "game/level/PlayerPos.h"

#include "engine/core/Object.h"

namespace game {

void PlayerPos::onEnable() {
    if (pos != nullptr) {
        transform().setPosition(pos->transform().position());
    }
}

}  // namespace game
