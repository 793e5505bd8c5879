// GhostLoad: reading a kept run as the ghost of a level, refused when it does not belong to the course as it is.
#pragma once

#include "game/replay/GhostTrack.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// The ghost of `level` from the replay at `path` (its run times beside it when they are that
// run's). Nothing, with `why`, when there is no such file, it is refused (replayRefusal: another
// game version, a changed course), it is of another level, or it never finished. On a custom course
// (level 0) `customDigest` names the course being played.
std::optional<GhostTrack> loadGhost(const std::filesystem::path& path, int level, std::string& why,
                                     std::uint64_t customDigest = 0);

}  // namespace game
