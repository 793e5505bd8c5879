// LevelSeletion: builds the chosen level's intro and course and shows the level number.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelSeletion : public engine::Component {
public:
    // The one live instance of the current scene (set when its object is created).
    static inline LevelSeletion* Instance = nullptr;
};

}  // namespace game
