/*
 * One process-wide flag; it reads as the steering wheel until first set.
 */
#include "game/menu/MenuControlMode.h"

namespace game {
namespace {
bool modeIsButtons = false;
}

void setMenuControlMode(bool buttons) { modeIsButtons = buttons; }
bool menuControlModeIsButtons() { return modeIsButtons; }

}  // namespace game
