// MenuFocus: makes each panel of the main menu a keyboard and pad focus scope with its first focus.
#pragma once

namespace engine {
class Object;
}

namespace game {

// Every child of the menu's root is a panel (home, showroom, mode, level map, settings, the quit
// dialog, the garage, the layout editor, the gift and message boxes); each gets a FocusScope, so
// the one shown on top takes the keys. The first focus is the panel's main action (Play, Select,
// Career, the first level, Stay, Close); the showroom and the garage keep left and right for
// changing the car (CarKeys).
void addMenuFocus(engine::Object& menuRoot);

}  // namespace game
