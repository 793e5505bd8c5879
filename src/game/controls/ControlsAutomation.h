// ControlsAutomation: the layout editor's operations and the `rect` command for the automation console.
#pragma once

namespace engine {
class Automation;
}

namespace game {

// Registers `call buttonIndex.brakedown N`, `buttonIndex.brakeUp`, `buttonIndex.DummySliders`,
// `buttonReset.resetButton`, and the console command `rect PATH` (docs/automation.md).
void registerControlsAutomation(engine::Automation& automation);

}  // namespace game
