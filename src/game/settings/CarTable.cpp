#include "game/settings/CarTable.h"

#include "game/settings/GameSettings.h"

namespace game {

std::vector<vehicle::CarSettings> loadCarTable() { return vehicle::loadCarSettings(dataDirectory() / "cars.json"); }

}  // namespace game
