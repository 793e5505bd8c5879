// QuickRetry: the retry keys (the player's: R, Backspace and the pad's back button by default) restart the level at once.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GamePlay;

class QuickRetry : public engine::Component {
public:
    GamePlay* run = nullptr;  // scene data: the run controller that restarts

    // Every frame, paused or not: a press of the key asks the run controller for a quick retry.
    void update() override;
};

}  // namespace game
