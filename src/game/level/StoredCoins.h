// StoredCoins: paying coins into (or out of) the player's stored balance.
#pragma once

namespace game {

// The stored coin balance moved by `amount`, held inside the stored integer's range.
void addStoredCoins(int amount);

}  // namespace game
