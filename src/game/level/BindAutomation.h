// BindAutomation: the console's `bind` command, which rebinds the player's driving keys.
#pragma once

namespace engine {
class Automation;
}

namespace game {

// `bind` answers the table, `bind reset` restores the defaults, `bind ACTION KEY` (KEY may be
// several words: "Left Shift") puts the action on that key or answers why not.
void registerBindAutomation(engine::Automation& automation);

}  // namespace game
