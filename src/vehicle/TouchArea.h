// TouchArea: the play area beneath the on-screen driving controls, where a touch brings them up.
#pragma once

#include "engine/ui/PointerHandler.h"

namespace vehicle {

class DriveControls;

// Sits on a full-screen, see-through widget drawn under the driving controls and over nothing
// else of the screen, so it takes the touches and mouse presses that land on the course itself.
// Each press tells the DriveControls, which may show the controls and hand the press on.
class TouchArea : public engine::PointerHandler {
public:
    DriveControls* controls = nullptr;  // scene data: the controls this area belongs to

    void onPointerDown(const engine::PointerEvent& event) override;
};

}  // namespace vehicle
