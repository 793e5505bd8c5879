// CarTable: the tuning of the game's cars, read from the data folder's cars.json.
#pragma once

#include "vehicle/CarSettings.h"

#include <vector>

namespace game {

// Every car of data/cars.json in file order (car n at n - 1), read anew on each call; an
// unreadable file gives an empty list and is logged, as vehicle::loadCarSettings does.
std::vector<vehicle::CarSettings> loadCarTable();

}  // namespace game
