#include "game/scenes/GameplaySceneData.h"

#include "engine/core/Log.h"

#include <limits>
#include <string>

namespace game {
namespace {

void readTimes(const nlohmann::json& section, std::vector<float>& out) {
    auto it = section.find("leveltime");
    if (it == section.end()) {
        engine::Log::warn("data", "game.json level.leveltime is missing; using the built-in limits");
        return;
    }
    if (!it->is_array() || it->size() != static_cast<std::size_t>(kLevelCount)) {
        engine::Log::error("data", "game.json level.leveltime must list {} limits; using the built-in limits", kLevelCount);
        return;
    }
    std::vector<float> values;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        if (!v.is_number() || !(v.get<double>() > 0.0) || v.get<double>() > 24.0 * 3600.0) {
            engine::Log::error("data", "game.json level.leveltime[{}] must be a number of seconds above 0; using the built-in limits", i);
            return;
        }
        values.push_back(v.get<float>());
    }
    out = std::move(values);
}

void readFirstViews(const nlohmann::json& section, std::vector<std::int32_t>& out) {
    auto it = section.find("AssignCamviews");
    if (it == section.end()) {
        engine::Log::warn("data", "game.json level.AssignCamviews is missing; every level counts views from 0");
        return;
    }
    if (!it->is_array() || it->size() != static_cast<std::size_t>(kLevelCount)) {
        engine::Log::error("data", "game.json level.AssignCamviews must list {} numbers", kLevelCount);
        return;
    }
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 100000) {
            engine::Log::error("data", "game.json level.AssignCamviews[{}] must be a whole number from 0 up", i);
            return;
        }
        values.push_back(static_cast<std::int32_t>(v.get<std::int64_t>()));
    }
    out = std::move(values);
}

// A list of non-empty texts; `count` 0 takes any length.
bool readNames(const nlohmann::json& section, const char* key, std::size_t count, std::vector<std::string>& out) {
    auto it = section.find(key);
    if (it == section.end()) {
        return false;
    }
    if (!it->is_array() || (count != 0 && it->size() != count)) {
        engine::Log::error("data", "game.json level.{} must list {} names", key, count == 0 ? std::string("its") : std::to_string(count));
        return false;
    }
    std::vector<std::string> values;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        if (!v.is_string() || v.get<std::string>().empty()) {
            engine::Log::error("data", "game.json level.{}[{}] must be a non-empty text", key, i);
            return false;
        }
        values.push_back(v.get<std::string>());
    }
    out = std::move(values);
    return true;
}

void readDistance(const nlohmann::json& camera, const char* key, float& out) {
    auto it = camera.find(key);
    if (it == camera.end()) {
        return;
    }
    if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 100.0) {
        engine::Log::error("data", "game.json level.followCamera.{} must be a number of metres 0..100", key);
        return;
    }
    out = it->get<float>();
}

std::vector<std::string> numberedNames(const char* prefix) {
    std::vector<std::string> names;
    for (int n = 1; n <= kLevelCount; ++n) {
        names.push_back(prefix + std::to_string(n));
    }
    return names;
}

}  // namespace

GameplaySceneData readGameplaySceneData(const nlohmann::json& section) {
    GameplaySceneData data;
    data.Levels = numberedNames("Level");
    data.StartScenes = numberedNames("StartScene");
    readTimes(section, data.leveltime);
    readFirstViews(section, data.AssignCamviews);
    if (!readNames(section, "CamViewsString", 0, data.CamViewsString)) {
        engine::Log::warn("data", "game.json level.CamViewsString is missing; camera views show no move");
    }
    readNames(section, "Levels", kLevelCount, data.Levels);
    readNames(section, "StartScenes", kLevelCount, data.StartScenes);
    if (auto it = section.find("followCamera"); it != section.end() && it->is_object()) {
        readDistance(*it, "myDistance", data.myDistance);
        readDistance(*it, "myHeight", data.myHeight);
        readDistance(*it, "tempDistance", data.tempDistance);
        readDistance(*it, "tempHeight", data.tempHeight);
    }
    return data;
}

}  // namespace game
