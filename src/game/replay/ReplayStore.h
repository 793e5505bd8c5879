// ReplayStore: the kept replays of each level, as files in a folder beside the profile.
#pragma once

#include "game/replay/Replay.h"
#include "game/replay/RunTimes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// <profile folder>/replays: $XDG_DATA_HOME/skyramp/replays for the usual profile. Empty when the
// profile lives in memory (tests, the demo): those runs keep no replay.
std::filesystem::path replayFolder();
// level-NN-best.skyreplay: the shortest finished run; level-NN-last.skyreplay: the latest run. A
// custom course (level 0) keeps custom-<its digest>-best.skyreplay.
std::filesystem::path bestReplayPath(int level, std::uint64_t customDigest = 0);
std::filesystem::path lastReplayPath(int level);
// level-NN-author.skyreplay: the autopilot's run with the medal car, the "author" ghost.
std::filesystem::path authorReplayPath(int level);

// Keeps `run` as its level's last run and, when it finished faster than the kept best (or there
// is none), as its best. False, with `error`, when a file could not be written.
// For runs no trial clock times (the record is the trial's; see keepBestRun for those).
bool keepRun(const Replay& run, std::string& error);
// Keeps `run` as its level's last run only, with the trial's `times` of it beside it
// (level-NN-last.times.json) when it had a trial; without, an older times file is removed.
bool keepLastRun(const Replay& run, const RunTimes* times, std::string& error);
// Whether the level's kept best still plays: finished, of this course and this game version.
bool bestRunStands(const Replay& run);
// Keeps the finished `run` as its level's best, with the trial's `times` of it beside it
// (level-NN-best.times.json), so the best replay is the record's run and its ghost the record's times.
bool keepBestRun(const Replay& run, const RunTimes& times, std::string& error);

std::optional<Replay> readBestReplay(int level, std::string& error);

}  // namespace game
