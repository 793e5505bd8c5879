// MenuControlMode: hands the menu's choice of driving controls to the vehicle package.
#pragma once

namespace game {

// true: on-screen pedal buttons; false: the steering wheel. Engine-wide, it outlasts the scene.
void setMenuControlMode(bool buttons);
// The mode currently set (true: buttons).
bool menuControlModeIsButtons();

}  // namespace game
