// healthbar: the nitro meter and whether nitro is in use.
#pragma once

#include "engine/core/Component.h"

namespace game {

class healthbar : public engine::Component {
public:
    // Carried across scenes: nitro amount (0..100) and nitro in use.
    static inline float health = 0.0f;
    static inline bool noZ = false;
};

}  // namespace game
