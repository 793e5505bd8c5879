// Constrain: locks or frees the turning of a car's body, the step the freeze zones and the slow-down share.
#pragma once

#include "engine/physics/Rigidbody.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

// Sets the constraints of `car`'s Rigidbody; a missing car or one without a body is left alone
// (the zones hold the car through a field the scene may leave empty).
void constrain(engine::Object* car, engine::RigidbodyConstraints constraints);

}  // namespace game
