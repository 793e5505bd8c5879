/*
 * Carries out the replay commands: each one loads a replay, hands it to the game's replay code and
 * turns the outcome into printed text and a result for the caller. Exporting starts from the kept
 * best run, while verifying and playing share one helper that reads the file named in the options.
 * Success messages go to `out` and failures to `err`.
 */
#include "app/ReplayCommands.h"

#include "engine/host/Host.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRun.h"
#include "game/replay/ReplayStore.h"

#include <fmt/format.h>

#include <ostream>
#include <string>

namespace app {

int exportReplay(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    // Read before the output file is touched, so a level with no usable run leaves an existing
    // export file as it was.
    const std::optional<game::Replay> best = game::readBestReplay(options.exportLevel, error);
    if (!best) {
        err << "skyramp: no replay to export: " << error << '\n';
        return 1;
    }
    if (!game::writeReplayFile(options.exportFile, *best, error)) {
        err << "skyramp: " << error << '\n';
        return 1;
    }
    out << fmt::format("skyramp: wrote level {}'s best run ({:.2f} s, car {}) to {}\n", best->start.level,
                       best->finishTime(), best->start.car, options.exportFile);
    return 0;
}

namespace {

// Prints the failure itself, so callers only pass on their own failure result and must not report
// it again.
std::optional<game::Replay> readReplay(const Options& options, std::ostream& err) {
    std::string error;
    std::optional<game::Replay> replay = game::readReplayFile(options.replay, error);
    if (!replay) {
        err << "skyramp: cannot play " << options.replay << ": " << error << '\n';
    }
    return replay;
}

}  // namespace

int verifyReplay(engine::Host& host, const Options& options, std::ostream& out, std::ostream& err) {
    const std::optional<game::Replay> replay = readReplay(options, err);
    if (!replay) {
        // An unreadable file shares code 2 with a refused one, which leaves 1 to mean that the
        // replay was accepted but did not reproduce.
        return 2;
    }
    std::string message;
    switch (game::verifyReplay(host, *replay, message)) {
        case game::PlaybackVerdict::Reproduced:
            out << "skyramp: " << options.replay << ": " << message << '\n';
            return 0;
        case game::PlaybackVerdict::Refused:
            err << "skyramp: refused " << options.replay << ": " << message << '\n';
            return 2;
        // Takes in every verdict other than the two above, so a newly added one would count as a
        // failure, not a success.
        default:
            err << "skyramp: " << options.replay << " does not reproduce: " << message << '\n';
            return 1;
    }
}

bool startReplay(engine::Host& host, const Options& options, std::ostream& err) {
    const std::optional<game::Replay> replay = readReplay(options, err);
    std::string error;
    // The test of `replay` comes first so that an unreadable file is never dereferenced; it falls
    // through to the last line, which returns false with its message already printed.
    if (replay && !game::startReplay(host, *replay, error)) {
        err << "skyramp: refused " << options.replay << ": " << error << '\n';
        return false;
    }
    return replay.has_value();
}

}  // namespace app
