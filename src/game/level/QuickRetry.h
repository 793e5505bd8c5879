// QuickRetry: the retry key (R, Backspace) and the pad's back button restart the level at once.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Input;
}

namespace game {

class GamePlay;

class QuickRetry : public engine::Component {
public:
    GamePlay* run = nullptr;  // scene data: the run controller that restarts

    // Every frame, paused or not: a press of the key asks the run controller for a quick retry.
    void update() override;

    // Whether a retry key or button went down in this frame.
    static bool pressed(const engine::Input& input);
};

}  // namespace game
