/*
 * Keeps the camera enabled while at least one listed panel is active in the hierarchy. An empty
 * list turns it off; a null camera disables the check.
 */
#include "game/menu/StageCameraGate.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace game {

void StageCameraGate::lateUpdate() {
    if (camera == nullptr) {
        return;
    }
    const bool seen = std::any_of(panels.begin(), panels.end(),
                                  [](const engine::Object* p) { return p != nullptr && p->activeInHierarchy(); });
    if (camera->enabled() != seen) {
        camera->setEnabled(seen);
    }
}

}  // namespace game
