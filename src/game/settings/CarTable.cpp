/*
 * Supplies the cars' tuning from cars.json, replacing the whole table with defaults when the
 * loader returns no cars, so callers get a list that is not empty.
 */
#include "game/settings/CarTable.h"

#include "engine/core/Log.h"
#include "game/settings/GameSettings.h"

namespace game {

std::vector<vehicle::CarSettings> builtInCarTable() {
    std::vector<vehicle::CarSettings> cars(kBuiltInCarCount);
    for (std::size_t k = 0; k < cars.size(); ++k) {
        // The ten default cars differ only in their model, 0 to 9.
        cars[k].model = static_cast<int>(k);
    }
    return cars;
}

std::vector<vehicle::CarSettings> loadCarTable() {
    const std::filesystem::path file = dataDirectory() / "cars.json";
    std::vector<vehicle::CarSettings> cars = vehicle::loadCarSettings(file);
    if (cars.empty()) {
        engine::Log::error("data", "{}: no car read; every car drives with the built-in tuning", file.string());
        return builtInCarTable();
    }
    return cars;
}

}  // namespace game
