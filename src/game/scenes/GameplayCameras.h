// GameplayCameras: the gameplay scene's follow, countdown, extra and cinematic cameras, made in GameplayWorld.cpp.
#pragma once

#include "engine/core/Fwd.h"

#include <array>
#include <string>
#include <vector>

namespace vehicle {
class CarCamera;
}  // namespace vehicle

namespace game::gameplay {

// The follow camera, the countdown camera, the three extra cameras and the cinematic camera.
struct Cameras {
    engine::Object* follow = nullptr;  // "CarCam", tagged "MainCamera"
    vehicle::CarCamera* followCamera = nullptr;
    engine::Object* start = nullptr;   // "Cars/StartCamera"
    std::array<engine::Object*, 3> extra{};
    std::array<vehicle::CarCamera*, 3> extraCameras{};
    engine::Object* cinematic = nullptr;  // "RandomCameraView", with an Animator of camera moves
    vehicle::CarCamera* cinematicRig = nullptr;
    engine::Object* dancer = nullptr;     // "RandomCameraView/dancegirl"
};
// `views`: the Animator parameter of every camera view of the game, in view order.
Cameras buildCameras(engine::Scene& scene, engine::Object& carsHolder, const std::vector<std::string>& views);

}  // namespace game::gameplay
