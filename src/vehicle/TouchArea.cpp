/*
 * Hands each press to the controls and ignores it while none are set.
 */
#include "vehicle/TouchArea.h"

#include "vehicle/DriveControls.h"

namespace vehicle {

void TouchArea::onPointerDown(const engine::PointerEvent& event) {
    if (controls != nullptr) {
        controls->touched(event);
    }
}

}  // namespace vehicle
