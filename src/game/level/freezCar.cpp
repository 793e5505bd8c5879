#include "game/level/freezCar.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

void constrain(engine::Object* car, engine::RigidbodyConstraints constraints) {
    if (car == nullptr) {
        return;
    }
    if (auto* body = car->get<engine::Rigidbody>()) {
        body->setConstraints(constraints);
    }
}

}  // namespace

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
