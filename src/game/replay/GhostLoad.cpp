/*
 * Turns a kept replay file into a GhostTrack through a chain of checks, each of which ends the
 * load with its reason in `why`. On success `why` is left as it was.
 */
#include "game/replay/GhostLoad.h"

#include "game/replay/ReplayFile.h"
#include "game/replay/RunDigests.h"

#include <fmt/format.h>

namespace game {

std::optional<GhostTrack> loadGhost(const std::filesystem::path& path, int level, std::string& why,
                                     std::uint64_t customDigest) {
    std::error_code ec;
    // With the error_code, exists() reports a failure as false instead of throwing, so a path that
    // cannot be examined counts as missing.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        why = path.empty() ? "the profile is kept in memory, so no run is kept" : path.string() + " does not exist";
        return std::nullopt;
    }
    std::string error;
    const std::optional<Replay> replay = readReplayFile(path, error);
    if (!replay) {
        why = fmt::format("{}: {}", path.string(), error);
        return std::nullopt;
    }
    if (replay->start.level != level) {
        why = fmt::format("{} is a run of level {}, not {}", path.string(), replay->start.level, level);
        return std::nullopt;
    }
    if (const std::optional<std::string> refusal = replayRefusal(*replay, customDigest)) {
        why = fmt::format("{}: {}", path.string(), *refusal);
        return std::nullopt;
    }
    // GhostTrack's constructor needs a finished run with at least one pose, so this test must come
    // before it is built.
    if (!GhostTrack::usable(*replay)) {
        why = path.string() + " holds an unfinished run";
        return std::nullopt;
    }
    // Times of another run (a crash between the two writes) are left out: the steps give the time.
    return GhostTrack(*replay, readRunTimesOf(path, *replay));
}

}  // namespace game
