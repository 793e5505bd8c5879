/*
 * Gives callers the slot only when the level number is 0 and the slot is also marked active.
 */
#include "game/level/CustomCourseSlot.h"

#include "game/menu/MainMenu.h"

namespace game {

CustomCourseSlot* playedCustomCourse(engine::Engine& engine) {
    if (MainMenu::levelNo != 0) {
        return nullptr;
    }
    CustomCourseSlot& slot = engine.system<CustomCourseSlot>();
    return slot.active ? &slot : nullptr;
}

}  // namespace game
