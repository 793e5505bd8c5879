#include "game/level/playerscript1.h"

#include "vehicle/CarCamera.h"

namespace game {

void playerscript1::awake() { Instance = this; }

void playerscript1::fixedUpdate() {
    if (myCam == nullptr) {
        return;
    }
    // A fixed blend each step, not an ease from the current distance: the distance jumps at the
    // press and at the release.
    if (camInput == 0.0f) {
        myCam->distance = tempDistance + 0.02f * (myDistance - tempDistance);
    } else if (camInput == 1.0f) {
        myCam->distance = myDistance + 0.02f * (tempDistance - myDistance);
    }
}

void playerscript1::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
