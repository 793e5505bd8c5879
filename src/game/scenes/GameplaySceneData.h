// GameplaySceneData: the gameplay scene's own settings (the follow camera's two distances), read
// from the optional "followCamera" object of the "level" section of data/game.json.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

struct GameplaySceneData {
    // Follow camera behind the car, m: the distance while the camera button is held (my) and the
    // normal one (temp), with their heights (kept for the scene; the camera takes its own height).
    float myDistance = 13.0f;
    float myHeight = 4.5f;
    float tempDistance = 7.0f;
    float tempHeight = 2.6f;
};

// Reads the settings; a malformed one is logged and keeps its default above.
GameplaySceneData readGameplaySceneData(const nlohmann::json& levelSection);

}  // namespace game
