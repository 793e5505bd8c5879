/*
 * Looks the selected car up once; if none is found, Jeep keeps its earlier value.
 */
#include "game/level/TractorPoint.h"

#include "game/level/CarObjects.h"
#include "game/menu/MainMenu.h"

namespace game {

void TractorPoint::start() {
    if (engine::Object* car = findCarObject(scene(), MainMenu::carNumber)) {
        Jeep = car;
    }
}

}  // namespace game
