#include "game/replay/ReplayStore.h"

#include "game/replay/ReplayFile.h"

#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

namespace game {

std::filesystem::path replayFolder() {
    const std::filesystem::path& profile = engine::KeyValueStore::current().path();
    if (profile.empty()) {
        return {};
    }
    return profile.parent_path() / "replays";
}

namespace {

std::filesystem::path replayPath(int level, const char* which) {
    const std::filesystem::path folder = replayFolder();
    return folder.empty() ? folder : folder / fmt::format("level-{:02}-{}.skyreplay", level, which);
}

}  // namespace

std::filesystem::path bestReplayPath(int level) { return replayPath(level, "best"); }
std::filesystem::path lastReplayPath(int level) { return replayPath(level, "last"); }

std::optional<Replay> readBestReplay(int level, std::string& error) {
    const std::filesystem::path path = bestReplayPath(level);
    if (path.empty()) {
        error = "the profile is kept in memory, so no replay is stored";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = fmt::format("level {} has no finished run kept ({} does not exist)", level, path.string());
        return std::nullopt;
    }
    return readReplayFile(path, error);
}

bool keepRun(const Replay& run, std::string& error) {
    const int level = run.start.level;
    if (replayFolder().empty()) {
        return true;
    }
    if (!writeReplayFile(lastReplayPath(level), run, error)) {
        return false;
    }
    if (!run.finished() || run.start.fromCheckpoint) {
        return true;
    }
    std::string unreadable;
    const std::optional<Replay> best = readReplayFile(bestReplayPath(level), unreadable);
    // A kept best of another course or car version no longer counts: it cannot be played.
    const bool beats = !best || !best->finished() || best->start.courseDigest != run.start.courseDigest ||
                       best->start.gameVersion != run.start.gameVersion || run.finishTime() < best->finishTime();
    return !beats || writeReplayFile(bestReplayPath(level), run, error);
}

}  // namespace game
