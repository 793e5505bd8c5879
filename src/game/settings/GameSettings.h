// GameSettings: the game's content settings from data/game.json, read once and shared, and the data folder.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace game {

// The data folder: $SKYRAMP_DATA_DIR when set, else the one found beside the program or in the
// install prefix (DataFolder.h).
std::filesystem::path dataDirectory();

// The parsed data/game.json. A missing, unreadable or refused file (see readJsonFile), or one that
// is not an object, is logged and reads as an empty object, so every section falls back to the defaults of its reader.
const nlohmann::json& gameData();
// One section ("menu", "level", "garage", "controls"); an empty object when absent.
const nlohmann::json& gameSection(std::string_view name);

// Reads a JSON file within engine::JsonLimits; on failure (unreadable, not a regular file, too
// large, too deep, not JSON) logs "<file>: <error>" under `subsystem` and returns null.
nlohmann::json readJsonFile(const std::filesystem::path& file, std::string_view subsystem);

}  // namespace game
