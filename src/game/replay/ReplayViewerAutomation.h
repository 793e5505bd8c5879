// ReplayViewerAutomation: the replay viewer's console commands (`watch`, `replay`), docs/automation.md.
#pragma once

namespace engine {
class Automation;
}

namespace game {

void registerReplayViewerAutomation(engine::Automation& automation);

}  // namespace game
