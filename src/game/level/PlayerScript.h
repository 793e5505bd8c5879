// PlayerScript: the player car's reactions to the course's triggers.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class PlayerScript : public engine::Component {
public:
    // Carried across scenes: number of the current camera view, counted across all levels.
    static inline std::int32_t camView = 0;
};

}  // namespace game
