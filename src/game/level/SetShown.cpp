/*
 * Switches an object's active state, and does nothing for null.
 */
#include "game/level/SetShown.h"

#include "engine/core/Object.h"

namespace game {

void setShown(engine::Object* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

}  // namespace game
