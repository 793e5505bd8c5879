// SoundController: holds all game audio paused for as long as its object is shown.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SoundController : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
