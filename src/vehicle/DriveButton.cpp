/*
 * Keeps each pointer id once, so a repeated press needs one release, and with two fingers down the
 * button stays pressed until both lift.
 */
#include "vehicle/DriveButton.h"

#include "engine/ui/PointerEvent.h"

#include <algorithm>

namespace vehicle {

void DriveButton::onPointerDown(const engine::PointerEvent& event) {
    if (std::find(pointers_.begin(), pointers_.end(), event.pointerId) == pointers_.end()) {
        pointers_.push_back(event.pointerId);
    }
}

void DriveButton::onPointerUp(const engine::PointerEvent& event) { std::erase(pointers_, event.pointerId); }

}  // namespace vehicle
