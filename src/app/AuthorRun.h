// AuthorRun: `--record-author-run LEVEL FILE`, the autopilot's run of a level with the medal car kept as a replay,
// and starting it in a process of its own for the game.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

// Drives `level` headless with the autopilot and car game::kAuthorCar on a profile in memory (the
// stock car, no garage), and writes the run to `file` with the trial's times beside it. 0 when
// written, 1 when the run did not finish or could not be written.
int recordAuthorRun(int level, const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// Runs `skyramp --record-author-run LEVEL FILE` as a child of this process, reaped in the
// background; false when no child could be started.
bool spawnAuthorRun(int level, const std::filesystem::path& file);

}  // namespace app
