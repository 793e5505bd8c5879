// ShowroomTurntable: turns the showroom's car stand slowly so the car on display shows every side.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShowroomTurntable : public engine::Component {
public:
    float degreesPerSecond = 14.0f;  // turn rate about the stand's up axis, degrees per s of game time

    void update() override;
};

}  // namespace game
