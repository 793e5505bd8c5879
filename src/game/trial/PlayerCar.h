// PlayerCar: the player's car for the HUD, looked up once and kept until it is hidden or gone.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "vehicle/CarController.h"

namespace game::trial {

// The car in `cache` while it is shown; otherwise the scene's player car, remembered in `cache`
// (the chosen car is shown at the countdown). nullptr when there is none.
vehicle::CarController* playerCar(engine::Scene& scene, engine::Handle<engine::Object>& cache);

}  // namespace game::trial
