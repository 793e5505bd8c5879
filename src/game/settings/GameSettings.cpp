#include "game/settings/GameSettings.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/ProgramFolder.h"
#include "game/settings/DataFolder.h"

#include <cstdlib>
#include <mutex>

namespace game {

std::filesystem::path dataDirectory() {
    if (const char* dir = std::getenv("SKYRAMP_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    // The program does not move while it runs, so the search is made once.
    static const std::filesystem::path found = findDataFolder(engine::programFolder(), SKYRAMP_INSTALLED_DATA_DIR);
    return found;
}

nlohmann::json readJsonFile(const std::filesystem::path& file, std::string_view subsystem) {
    engine::JsonRead read = engine::readJsonFile(file);
    if (!read.ok()) {
        engine::Log::error(subsystem, "{}: {}", file.string(), read.error);
        return nullptr;
    }
    return std::move(read.value);
}

const nlohmann::json& gameData() {
    // Read once; the menu scene builds on the loader thread, so the first read is guarded.
    static std::once_flag once;
    static nlohmann::json data;
    std::call_once(once, [] {
        const std::filesystem::path file = dataDirectory() / "game.json";
        data = readJsonFile(file, "data");
        if (!data.is_object()) {
            engine::Log::error("data", "{}: refused; every setting takes its built-in value", file.string());
            data = nlohmann::json::object();
        }
    });
    return data;
}

const nlohmann::json& gameSection(std::string_view name) {
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& data = gameData();
    auto it = data.find(name);
    return it != data.end() && it->is_object() ? *it : empty;
}

}  // namespace game
