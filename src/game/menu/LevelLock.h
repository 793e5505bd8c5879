// LevelLock: opens the level after the one just completed; sits on an object shown once per completion.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelLock : public engine::Component {
public:
    // Each activation: "levels" rises to levelNo + 1 when that is higher (never past 10).
    void onEnable() override;
};

}  // namespace game
