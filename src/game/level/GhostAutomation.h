// GhostAutomation: the console's `ghost` command: the ghost settings and the ghost of the running level.
#pragma once

namespace engine {
class Automation;
}

namespace game {

void registerGhostAutomation(engine::Automation& automation);

}  // namespace game
