/*
 * Looks the Rigidbody up on the car at each call, so callers need to hold only the object.
 */
#include "game/level/Constrain.h"

#include "engine/core/Object.h"

namespace game {

void constrain(engine::Object* car, engine::RigidbodyConstraints constraints) {
    if (car == nullptr) {
        return;
    }
    if (auto* body = car->get<engine::Rigidbody>()) {
        body->setConstraints(constraints);
    }
}

}  // namespace game
