/*
 * Builds a car's object name from its number and finds the object by comparing that name across
 * the scene.
 */
#include "game/level/CarObjects.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

std::string carObjectName(int carNumber) { return "Car #" + std::to_string(carNumber); }

engine::Object* findCarObject(engine::Scene& scene, int carNumber) {
    if (carNumber < 1 || carNumber > 10) {
        return nullptr;
    }
    const std::string name = carObjectName(carNumber);
    for (engine::Object* o : scene.allObjects()) {
        // An object already due for destruction is passed over, so another of the same name can
        // still be found.
        if (o->name() == name && !o->destroyRequested()) {
            return o;
        }
    }
    return nullptr;
}

}  // namespace game
