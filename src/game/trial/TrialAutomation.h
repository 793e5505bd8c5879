// TrialAutomation: the time trial's console names (`value runTime`, `records [LEVEL]`).
#pragma once

namespace engine {
class Automation;
}

namespace game::trial {

void registerTrialAutomation(engine::Automation& automation);

}  // namespace game::trial
