// PlayerPos: moves its object to a marker's position each time it is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class PlayerPos : public engine::Component {
public:
    engine::Object* pos = nullptr;  // scene data: the marker; only its position is taken

    void onEnable() override;
};

}  // namespace game
