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

// Re-simulates options.replay on `host`: 0 when it reproduces, 1 when it diverges, 2 when it
// cannot be read or is refused; the verdict is printed.
int verifyReplay(engine::Host& host, const Options& options, std::ostream& out, std::ostream& err);

// Starts playing options.replay on `host` (the frames are the caller's); false, with a message,
// when it cannot be read or is refused.
bool startReplay(engine::Host& host, const Options& options, std::ostream& err);

}  // namespace app
