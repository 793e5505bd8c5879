/*
 * Picks the car's rotation constraints by the tag of the volume's body object. The unlock is
 * repeated every step, so a lock set while the car is still inside an "UnFreez" volume is lifted
 * again.
 */
#include "game/level/freezCar.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/Constrain.h"

namespace game {

void freezCar::onTriggerStay(engine::Collider& other) {
    if (other.bodyObject().compareTag("UnFreez")) {
        constrain(car, engine::RigidbodyConstraints::None);
    }
}

void freezCar::onTriggerExit(engine::Collider& other) {
    if (other.bodyObject().compareTag("Freez")) {
        constrain(car, engine::RigidbodyConstraints::FreezeRotation);
    }
}

}  // namespace game
