/*
 * Holds small steps for the level's components. Only the random generator is kept here between
 * calls; cars are searched for by name each time.
 */
#include "game/level/LevelHelpers.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/menu/CoinBalance.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <random>

namespace game {

void setShown(engine::Object* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

int randomIndex(int count) {
    // The distribution needs a lower bound no higher than its upper; a count of 0 would ask for 0
    // to -1.
    if (count <= 1) {
        return 0;
    }
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, count - 1);
    return pick(generator);
}

std::string carObjectName(int carNumber) { return "Car #" + std::to_string(carNumber); }

engine::Object* findCarObject(engine::Scene& scene, int carNumber) {
    if (carNumber < 1 || carNumber > 10) {
        return nullptr;
    }
    const std::string name = carObjectName(carNumber);
    for (engine::Object* o : scene.allObjects()) {
        // An object on its way out is passed over, so a live one of that name can be found.
        if (o->name() == name && !o->destroyRequested()) {
            return o;
        }
    }
    return nullptr;
}

void addStoredCoins(int amount) {
    ProfileStore::writeInt(ProfileKeys::kCoins, addCoins(ProfileStore::readInt(ProfileKeys::kCoins), amount));
}

}  // namespace game
