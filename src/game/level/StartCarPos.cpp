/*
 * Copies only the marker's position at each enable; without a marker the object stays put.
 */
#include "game/level/StartCarPos.h"

#include "engine/core/Object.h"

namespace game {

void StartCarPos::onEnable() {
    if (CarPos != nullptr) {
        transform().setPosition(CarPos->transform().position());
    }
}

}  // namespace game
