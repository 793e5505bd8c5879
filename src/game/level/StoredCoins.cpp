/*
 * Reads the stored balance, lets addCoins() combine it with the amount, and writes the result
 * back.
 */
#include "game/level/StoredCoins.h"

#include "game/menu/CoinBalance.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void addStoredCoins(int amount) {
    ProfileStore::writeInt(ProfileKeys::kCoins, addCoins(ProfileStore::readInt(ProfileKeys::kCoins), amount));
}

}  // namespace game
