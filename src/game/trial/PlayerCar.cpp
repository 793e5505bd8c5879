#include "game/trial/PlayerCar.h"

#include "engine/core/Object.h"
#include "vehicle/CarController.h"

#include <algorithm>

namespace game::trial {
namespace {

// The cars are gathered again only when the scene's shape changed; a car shown or hidden keeps
// its place in the list, so showing one needs no new gathering.
const std::vector<vehicle::CarController*>& sceneCars(engine::Scene& scene, PlayerCarCache& cache) {
    if (cache.scene != &scene || cache.version != scene.structureVersion()) {
        cache.cars.clear();
        for (const engine::Object* o : scene.allObjects()) {
            for (vehicle::CarController* car : o->getAll<vehicle::CarController>()) {
                cache.cars.push_back(car);
            }
        }
        cache.scene = &scene;
        cache.version = scene.structureVersion();
    }
    return cache.cars;
}

}  // namespace

vehicle::CarController* playerCar(engine::Scene& scene, PlayerCarCache& cache) {
    if (engine::Object* o = cache.car.get(); o != nullptr && o->activeInHierarchy()) {
        if (auto* car = o->get<vehicle::CarController>()) {
            return car;
        }
    }
    // findPlayer sees shown cars only: with none shown it finds nothing, so it need not look.
    const std::vector<vehicle::CarController*>& cars = sceneCars(scene, cache);
    const bool anyShown = std::any_of(cars.begin(), cars.end(),
                                      [](const vehicle::CarController* c) { return c->isActiveAndEnabled(); });
    vehicle::CarController* car = anyShown ? vehicle::CarController::findPlayer(scene) : nullptr;
    cache.car = car != nullptr ? car->object().handle() : engine::Handle<engine::Object>();
    return car;
}

}  // namespace game::trial
