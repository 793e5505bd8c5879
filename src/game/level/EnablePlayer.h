// EnablePlayer: shows the selected car among its object's children (one child per car, in car order).
#pragma once

#include "engine/core/Component.h"

namespace game {

class EnablePlayer : public engine::Component {
public:
    void onEnable() override;
};

}  // namespace game
