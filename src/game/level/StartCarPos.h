// StartCarPos: moves its object to the car's start marker each time it is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class StartCarPos : public engine::Component {
public:
    engine::Object* CarPos = nullptr;  // scene data: the marker; only its position is taken

    void onEnable() override;
};

}  // namespace game
