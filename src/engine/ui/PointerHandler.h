// PointerHandler: marks an object as one that takes pointer events for itself.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// The event system sends a pointer to the nearest object, from the graphic under it up through
// its parents, that carries an active and enabled PointerHandler (Button, Slider and EventTrigger
// are ones). A bare PointerHandler does nothing but stop the search: add one to an overlay (a
// level's lock) so that it takes the touches of the widget it covers instead of passing them on
// to a parent. Game components that want the pointer hooks of their children's hits derive from
// it instead of from Component. See docs/ui.md.
class PointerHandler : public Component {};

}  // namespace engine
