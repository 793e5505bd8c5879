// CameraChange: the camera button; each press shows the next of three extra cameras and the follow camera.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class Object;
}

namespace game {

class CameraChange : public engine::Component {
public:
    // Scene data: the three extra cameras and the follow camera.
    engine::Object* cam1 = nullptr;
    engine::Object* cam2 = nullptr;
    engine::Object* cam3 = nullptr;
    engine::Object* mainCam = nullptr;

    void start() override;
    void CamChangeMethod();

    // The view the next press switches to, 1..4 (for tests and the console).
    std::int32_t nextView() const { return camNo; }

private:
    std::int32_t camNo = 1;
};

}  // namespace game
