// PlayerCar: the player's car for the HUD, looked up once and kept until it is hidden or gone.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "vehicle/CarController.h"

#include <cstdint>
#include <vector>

namespace game::trial {

// What a HUD widget keeps between frames to find the player's car without searching the scene.
struct PlayerCarCache {
    engine::Handle<engine::Object> car;  // the car found last, while it is shown
    // Every car of the scene, shown or not, as gathered at the scene's structureVersion `version`:
    // while none of them is shown (the intro, before the countdown shows the chosen one) there is
    // no player car, and the widget learns it from these few instead of every component.
    std::vector<vehicle::CarController*> cars;
    const engine::Scene* scene = nullptr;
    std::uint64_t version = 0;
};

// The car in `cache` while it is shown; otherwise the scene's player car, remembered in `cache`
// (the chosen car is shown at the countdown). nullptr when there is none.
vehicle::CarController* playerCar(engine::Scene& scene, PlayerCarCache& cache);

}  // namespace game::trial
