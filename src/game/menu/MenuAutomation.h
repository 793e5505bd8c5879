// MenuAutomation: publishes the menu's public operations to the automation console by name.
#pragma once

namespace engine {
class Automation;
}

namespace game {

// "MainMenu.MenuSelection play", "MainMenu.LevelFunction 3", "Timer24hrs.ClaimReward", ...
void registerMenuAutomation(engine::Automation& automation);

}  // namespace game
