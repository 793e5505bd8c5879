/*
 * Sets the boost loop from the car's state each physics step.
 */
#include "game/level/NitroRush.h"

#include "vehicle/CarController.h"

namespace game {

void NitroRush::fixedUpdate() {
    if (car() != nullptr) {
        hold(car()->boosting(), kVolume);
    }
}

}  // namespace game
