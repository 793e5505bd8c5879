// playerscript1: sets how far the follow camera stays behind the car, with two distances switched by the camera button.
#pragma once

#include "engine/core/Component.h"

namespace vehicle {
class CarCamera;
}

namespace game {

class playerscript1 : public engine::Component {
public:
    // The one live instance of the current scene (set when its object is created).
    static inline playerscript1* Instance = nullptr;

    vehicle::CarCamera* myCam = nullptr;  // scene data: the follow camera
    float camInput = 0.0f;                // 1 while the camera button is held, 0 otherwise
    // Scene data: the two camera distances behind the car, m; the heights are not read.
    float myDistance = 0.0f;
    float myHeight = 0.0f;
    float tempDistance = 0.0f;
    float tempHeight = 0.0f;

    void awake() override;
    // Every physics step: the distance for the button's state, set afresh each step.
    void fixedUpdate() override;
    void onDestroy() override;
};

}  // namespace game
