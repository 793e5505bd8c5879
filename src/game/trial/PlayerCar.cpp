#include "game/trial/PlayerCar.h"

#include "engine/core/Object.h"
#include "vehicle/CarController.h"

namespace game::trial {

vehicle::CarController* playerCar(engine::Scene& scene, engine::Handle<engine::Object>& cache) {
    if (engine::Object* o = cache.get(); o != nullptr && o->activeInHierarchy()) {
        if (auto* car = o->get<vehicle::CarController>()) {
            return car;
        }
    }
    vehicle::CarController* car = vehicle::CarController::findPlayer(scene);
    cache = car != nullptr ? car->object().handle() : engine::Handle<engine::Object>();
    return car;
}

}  // namespace game::trial
