// playerscript1: the current player car's slow-zone and speed helper.
#pragma once

#include "engine/core/Component.h"

namespace game {

class playerscript1 : public engine::Component {
public:
    // The one live instance of the current scene (set when its object is created).
    static inline playerscript1* Instance = nullptr;
};

}  // namespace game
