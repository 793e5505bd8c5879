// CarTable: the tuning of the game's cars, read from the data folder's cars.json.
#pragma once

#include "vehicle/CarSettings.h"

#include <cstddef>
#include <vector>

namespace game {

inline constexpr std::size_t kBuiltInCarCount = 10;

// The tuning every car drives with when cars.json gives none: vehicle::CarSettings' defaults,
// each car drawn with its own model.
std::vector<vehicle::CarSettings> builtInCarTable();

// Every car of data/cars.json in file order (car n at n - 1), read anew on each call. A file
// that cannot be read or is refused (vehicle::loadCarSettings logs why, with the field) gives
// builtInCarTable(), logged with the file.
std::vector<vehicle::CarSettings> loadCarTable();

}  // namespace game
