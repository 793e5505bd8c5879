// StageCameraGate: draws the menu's 3D stage only while a panel that lets it show through is open.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

class StageCameraGate : public engine::Component {
public:
    engine::Camera* camera = nullptr;       // the stage's camera
    std::vector<engine::Object*> panels;    // panels drawn over the stage with a see-through back

    // Runs before drawing: the other panels cover the whole screen, so rendering the stage under
    // them would only cost the frame (a software renderer spends most of the menu's time there).
    void lateUpdate() override;
};

}  // namespace game
