// buttonIndex: shows the opacity and size editors of the layout button being edited.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class buttonIndex : public engine::Component {
public:
    // Carried across scenes: the layout button being edited, 0..11.
    static inline std::int32_t i = 0;
};

}  // namespace game
