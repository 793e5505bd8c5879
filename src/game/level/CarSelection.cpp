/*
 * Sets the paint of car 1 when the scene starts, and on CarSelect activates the car whose number
 * the main menu holds and hands its controller to the follow camera.
 */
#include "game/level/CarSelection.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/level/Numbered.h"
#include "game/level/RandomIndex.h"
#include "game/menu/MainMenu.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"

namespace game {

void CarSelection::start() {
    instance = this;
    if (MainMenu::carNumber != 1 || Car1 == nullptr || car1Tex.empty()) {
        return;
    }
    // Below level 2 the car gets the first paint; from level 2 on the index is drawn at random.
    if (MainMenu::levelNo < 2) {
        Car1->setMainTexture(car1Tex[0]);
    } else {
        randomTex = randomIndex(engine(), static_cast<int>(car1Tex.size()));
        Car1->setMainTexture(car1Tex[static_cast<std::size_t>(randomTex)]);
    }
}

void CarSelection::onDestroy() {
    // Clears the pointer only while it is still this object's, so an instance registered later
    // stays reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void CarSelection::CarSelect() {
    engine::Object* car = numbered(cars, MainMenu::carNumber);
    if (car == nullptr) {
        return;
    }
    car->setActive(true);
    if (myCam != nullptr) {
        myCam->setTarget(car->get<vehicle::CarController>());
    }
}

}  // namespace game
