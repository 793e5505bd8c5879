// GameplaySceneData: the level run's settings from the "level" section of data/game.json, checked.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

inline constexpr int kLevelCount = 10;
inline constexpr int kCarCount = 10;

struct GameplaySceneData {
    // Time limit of level n at n - 1, s, each > 0.
    std::vector<float> leveltime = std::vector<float>(kLevelCount, 120.0f);
    // First camera-view number of level n at n - 1: the views of all earlier levels.
    std::vector<std::int32_t> AssignCamviews = std::vector<std::int32_t>(kLevelCount, 0);
    // Animator parameter of camera view v at v - 1 (one name per view of the whole game).
    std::vector<std::string> CamViewsString;
    // Resource names of the courses and intros of level n at n - 1.
    std::vector<std::string> Levels;
    std::vector<std::string> StartScenes;
    // Follow camera behind the car, m: the distance while the camera button is held (my) and the
    // normal one (temp), with their heights.
    float myDistance = 13.0f;
    float myHeight = 4.5f;
    float tempDistance = 7.0f;
    float tempHeight = 2.6f;
};

// Reads the section; a missing or malformed setting is logged and keeps its default above, so a
// damaged file still gives a level run that works.
GameplaySceneData readGameplaySceneData(const nlohmann::json& section);

}  // namespace game
