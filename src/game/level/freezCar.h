// freezCar: a car's rotation lock, switched by the course's "Freez" and "UnFreez" volumes.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class freezCar : public engine::Component {
public:
    engine::Object* car = nullptr;  // scene data: the car (with a Rigidbody) that is locked and freed

    // Each physics step inside an "UnFreez" volume: rotation free.
    void onTriggerStay(engine::Collider& other) override;
    // Leaving a "Freez" volume: all rotation locked.
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
