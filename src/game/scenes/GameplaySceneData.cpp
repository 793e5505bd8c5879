/*
 * Reads the follow camera's distances and heights from the level section, starting from the
 * struct's defaults and overwriting only the values that pass the check, so one bad entry does not
 * affect the other three.
 */
#include "game/scenes/GameplaySceneData.h"

#include "engine/core/Log.h"

namespace game {
namespace {

void readDistance(const nlohmann::json& camera, const char* key, float& out) {
    auto it = camera.find(key);
    if (it == camera.end()) {
        return;
    }
    // Written as "not above 0" so that a NaN is refused too; 0 and 100.5 are refused, 100 is
    // accepted.
    if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 100.0) {
        engine::Log::error("data", "game.json level.followCamera.{} must be a number of metres above 0 and up to 100", key);
        return;
    }
    out = it->get<float>();
}

}  // namespace

GameplaySceneData readGameplaySceneData(const nlohmann::json& levelSection) {
    GameplaySceneData data;
    auto it = levelSection.find("followCamera");
    if (it == levelSection.end()) {
        return data;
    }
    if (!it->is_object()) {
        engine::Log::error("data", "game.json level.followCamera must be an object");
        return data;
    }
    readDistance(*it, "myDistance", data.myDistance);
    readDistance(*it, "myHeight", data.myHeight);
    readDistance(*it, "tempDistance", data.tempDistance);
    readDistance(*it, "tempHeight", data.tempHeight);
    return data;
}

}  // namespace game
