// RunTimes: a kept run's clock as the time trial took it (finish and checkpoint splits), kept beside its replay.
#pragma once

#include "game/trial/SplitReference.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::trial {
class TrialRun;
}

namespace game {

struct Replay;

// The replay's finish step counts whole physics steps; the trial places the crossing inside its
// step. Kept beside a replay, these make the ghost's times the record's to the hundredth, and the
// viewer's splits the ones the run showed.
struct RunTimes {
    double finish = 0.0;          // s from "go"; 0 for a run kept unfinished
    std::vector<int> gates;       // checkpoint gate indices in the order passed
    std::vector<double> splits;   // s from "go" at each of them
    // Which run these belong to: the replay's seed and finish step.
    std::uint32_t seed = 0;
    std::int32_t finishStep = -1;
    // What the HUD compared the splits and the finish with as the run was driven; nothing in
    // files kept before it was noted.
    std::optional<trial::SplitReference> against = std::nullopt;
};

// The finished `trial`'s times of the run `replay` recorded.
RunTimes timesOf(const trial::TrialRun& trial, const Replay& replay);

// `<replay path>` with ".times.json" in place of ".skyreplay".
std::filesystem::path runTimesPath(const std::filesystem::path& replayPath);
bool writeRunTimes(const std::filesystem::path& path, const RunTimes& times, std::string& error);
// Nothing, with `error`, when the file is missing or not a whole, sensible record.
std::optional<RunTimes> readRunTimes(const std::filesystem::path& path, std::string& error);
// The times kept beside the replay file `replayPath` when they are those of `replay` (its seed and
// finish step); nothing when there are none or they belong to another run (a crash between writes).
std::optional<RunTimes> readRunTimesOf(const std::filesystem::path& replayPath, const Replay& replay);

}  // namespace game
