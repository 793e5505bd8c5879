/*
 * Passes a level's first request on to `record` and turns down later ones.
 */
#include "game/replay/AuthorRuns.h"

#include "game/replay/ReplayStore.h"

#include "engine/core/Log.h"

namespace game {

bool AuthorRuns::request(int level) {
    const std::filesystem::path file = authorReplayPath(level);
    // The insert comes last, so a call without a path or `record` does not use up the level's one
    // attempt.
    if (file.empty() || !record || !asked_.insert(level).second) {
        return false;
    }
    if (!record(level, file)) {
        engine::Log::warn("ghost", "level {}: the author's run could not be started", level);
        return false;
    }
    engine::Log::info("ghost", "level {}: making the author's run; its ghost drives from the next run on", level);
    return true;
}

}  // namespace game
