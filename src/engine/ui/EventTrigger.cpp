#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::run(const std::vector<Callback>& list, const PointerEvent& event) {
    // A callback may change the list it is in: run the ones bound when the event came.
    const std::vector<Callback> callbacks = list;
    for (const auto& fn : callbacks) {
        if (fn) {
            fn(event);
        }
    }
}

}  // namespace engine
