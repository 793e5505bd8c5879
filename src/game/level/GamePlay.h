// GamePlay: the level run controller (intro, countdown, pause, failure, completion, restarts).
#pragma once

#include "engine/core/Component.h"

namespace game {

class GamePlay : public engine::Component {
public:
    // Carried across scenes: this gameplay load is a restart from a checkpoint.
    static inline bool isCheck = false;
    // The one live run controller of the current scene (set before its first frame).
    static inline GamePlay* Instance = nullptr;
};

}  // namespace game
