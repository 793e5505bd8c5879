// buttonset: the layout editor's store of button positions and the defaults it captured.
#pragma once

#include "engine/core/Component.h"

namespace game {

class buttonset : public engine::Component {
public:
    // Carried across scenes: a layout button is being dragged.
    static inline bool move = false;
};

}  // namespace game
