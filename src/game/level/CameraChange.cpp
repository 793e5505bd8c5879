/*
 * Cycles through four views, each press showing one object and hiding the other three, with camNo
 * holding the view that comes next.
 */
#include "game/level/CameraChange.h"

#include "engine/core/Log.h"
#include "game/level/SetShown.h"

#include <array>

namespace game {

void CameraChange::start() { camNo = 1; }

void CameraChange::CamChangeMethod() {
    engine::Log::info("level", "Change Camera");
    if (camNo < 1 || camNo > 4) {
        return;
    }
    const std::array<engine::Object*, 4> views{cam1, cam2, cam3, mainCam};
    const auto shown = static_cast<std::size_t>(camNo - 1);
    for (std::size_t k = 0; k < views.size(); ++k) {
        setShown(views[k], k == shown);
    }
    // Steps on after showing, wrapping from 4 to 1.
    camNo = camNo == 4 ? 1 : camNo + 1;
}

}  // namespace game
