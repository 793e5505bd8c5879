// RunDigests: the fingerprints of what a run starts from, which a replay must match to be played.
#pragma once

#include "game/replay/Replay.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vehicle {
class CarController;
}

namespace game {

// The game's version, as `--version` prints it and replays name it.
inline constexpr const char* kGameVersion = "0.1.0";

// Of the level's course file's bytes; 0 when it cannot be read.
std::uint64_t courseDigest(int level);
// Of the car's tuning as it drives now: its settings and its wheels' radius and travel.
std::uint64_t carDigest(const vehicle::CarController& car);

// Why `replay` cannot be played on this game and this level's course as they are; nothing when it can.
// The car's tuning is checked on the car once it is built (ReplayPlayer).
std::optional<std::string> replayRefusal(const Replay& replay);
// The same where a custom course with `customDigest` is registered (0: none): a replay of level 0
// plays on it when it is the course the replay was recorded on.
std::optional<std::string> replayRefusal(const Replay& replay, std::uint64_t customDigest);

}  // namespace game
