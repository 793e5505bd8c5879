// CarObjects: how the gameplay scene names its cars' objects, and finding one by car number.
#pragma once

#include "engine/core/Fwd.h"

#include <string>

namespace game {

// The name of car n's object in the gameplay scene: "Car #1" .. "Car #10".
std::string carObjectName(int carNumber);

// The scene's object named after car n, hidden or shown (the cars wait hidden until the countdown).
engine::Object* findCarObject(engine::Scene& scene, int carNumber);

}  // namespace game
