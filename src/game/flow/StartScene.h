// StartScene: the end signal of a level's intro; tells the run controller the countdown may start.
#pragma once

#include "engine/core/Component.h"

namespace game {

class StartScene : public engine::Component {
public:
    void onEnable() override;

private:
    engine::Sequence EndCam();
};

}  // namespace game
