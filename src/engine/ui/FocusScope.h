// FocusScope: marks a panel whose buttons and sliders the keyboard and pad can walk through.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Object;

// Put one on a panel's root. While it is active, the FocusNavigator moves the focus among the
// interactable Selectables under it that the pointer could reach (not covered by another
// panel); of several active scopes, the last in draw order (the one on top) takes the keys.
// A scene with no active scope (driving) leaves the keys to the game.
class FocusScope : public Component {
public:
    // Where the focus lands when the reachable widgets change (a panel opens): the first of these
    // that can take it; none can: the top-left one.
    std::vector<Object*> firstFocus;
    // Left and right are the panel's own (the showroom changes the car): only up, down and Tab move
    // the focus; sliders still take left and right.
    bool horizontalKeysReserved = false;
    // The panel reads every key itself for now (it waits for a key to bind): the navigator moves
    // no focus and clicks nothing while this scope is on top.
    bool keysCaptured = false;
    // The arrows, the d-pad, the stick, Space and the pad's A are the panel's own (a replay viewer
    // turns its camera and seeks with them): only Tab and Shift+Tab move the focus, only Enter clicks.
    bool directionKeysReserved = false;
};

}  // namespace engine
