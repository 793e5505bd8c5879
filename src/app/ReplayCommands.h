// ReplayCommands: `--export-replay LEVEL FILE`, `--replay FILE` and `--replay FILE --verify`.
#pragma once

#include "app/Options.h"

#include <filesystem>
#include <iosfwd>

namespace engine {
class Host;
}

namespace app {

// Writes the best kept run of options.exportLevel to options.exportFile. 0 when written.
int exportReplay(const Options& options, std::ostream& out, std::ostream& err);

// Plays options.replay on `host`: with options.verify until it reproduces or diverges (exit 0 or 1),
// otherwise for as long as the host runs. A replay that cannot be read or is refused exits 2.
int playReplay(engine::Host& host, const Options& options, std::ostream& out, std::ostream& err);

// A replayed run is not the player's: it plays on a copy of the profile (so the car has the
// garage's tuning it was recorded with, and the rewards of the run land nowhere), made here in
// the temporary folder and removed again by the owner. Empty when there is no profile file to copy.
std::filesystem::path copyProfileForReplay(const std::filesystem::path& profile);

}  // namespace app
