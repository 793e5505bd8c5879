/*
 * Turns a left or right press into at most one click per frame on a showroom arrow, and only while
 * the top focus scope reserves the horizontal keys.
 */
#include "game/menu/CarKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"

namespace game {

void CarKeys::update() {
    const engine::FocusScope* top = engine().system<engine::FocusNavigator>().topScope();
    if (top == nullptr || !top->horizontalKeysReserved) {
        return;
    }
    const engine::Input& in = engine().input();
    engine::Object* arrow = nullptr;
    // Left is tested first, so if both directions are pressed in the same frame, the previous
    // arrow wins.
    if (in.keyPressed("Left") || in.buttonPressed("dpleft") || in.buttonPressed("leftshoulder")) {
        arrow = previous;
    } else if (in.keyPressed("Right") || in.buttonPressed("dpright") || in.buttonPressed("rightshoulder")) {
        arrow = next;
    }
    if (arrow != nullptr && arrow->activeInHierarchy()) {
        engine().system<engine::EventSystem>().click(*arrow);
    }
}

}  // namespace game
