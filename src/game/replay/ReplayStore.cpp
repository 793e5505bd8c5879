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

// A custom course (level 0) has no number: its replays are named by its course digest.
std::filesystem::path replayPath(int level, std::uint64_t digest, const char* which) {
    const std::filesystem::path folder = replayFolder();
    if (folder.empty()) {
        return folder;
    }
    return folder / (level == 0 ? fmt::format("custom-{:016x}-{}.skyreplay", digest, which)
                                : fmt::format("level-{:02}-{}.skyreplay", level, which));
}

// Where `run` is kept: by its level's number, or by its course digest on a custom course.
std::filesystem::path runPath(const Replay& run, const char* which) {
    return replayPath(run.start.level, run.start.courseDigest, which);
}

}  // namespace

std::filesystem::path bestReplayPath(int level, std::uint64_t customDigest) { return replayPath(level, customDigest, "best"); }
std::filesystem::path lastReplayPath(int level) { return replayPath(level, 0, "last"); }
std::filesystem::path authorReplayPath(int level) { return replayPath(level, 0, "author"); }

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

bool keepLastRun(const Replay& run, const RunTimes* times, std::string& error) {
    if (replayFolder().empty()) {
        return true;
    }
    const std::filesystem::path path = runPath(run, "last");
    // The times first, as for the best: a crash between the writes leaves times of another run.
    if (times != nullptr) {
        if (!writeRunTimes(runTimesPath(path), *times, error)) {
            return false;
        }
    } else {
        std::error_code ignored;
        std::filesystem::remove(runTimesPath(path), ignored);
    }
    return writeReplayFile(path, run, error);
}

bool bestRunStands(const Replay& run) {
    std::string unreadable;
    const std::optional<Replay> best = readReplayFile(runPath(run, "best"), unreadable);
    // A kept best of another course or game version no longer counts: it cannot be played.
    return best && best->finished() && best->start.courseDigest == run.start.courseDigest &&
           best->start.gameVersion == run.start.gameVersion;
}

bool keepRun(const Replay& run, std::string& error) {
    if (replayFolder().empty()) {
        return true;
    }
    if (!keepLastRun(run, nullptr, error)) {
        return false;
    }
    if (!run.finished() || run.start.fromCheckpoint) {
        return true;
    }
    std::string unreadable;
    const std::optional<Replay> best = readReplayFile(runPath(run, "best"), unreadable);
    const bool beats = !bestRunStands(run) || run.finishTime() < best->finishTime();
    return !beats || writeReplayFile(runPath(run, "best"), run, error);
}

bool keepBestRun(const Replay& run, const RunTimes& times, std::string& error) {
    if (replayFolder().empty()) {
        return true;
    }
    const std::filesystem::path path = runPath(run, "best");
    // The times first: a crash between the writes leaves times the old replay does not match
    // (seed and finish step), which the ghost then ignores, never a replay with another run's times.
    return writeRunTimes(runTimesPath(path), times, error) && writeReplayFile(path, run, error);
}

}  // namespace game
