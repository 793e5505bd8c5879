// CourseValidation: the proof of a custom course, driven like the shipped levels' validation.
#pragma once

#include "app/LevelValidation.h"
#include "game/editor/CourseProof.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// The time limit a proved course gets: its slowest validated run on the clock times this, rounded
// up to 5 s. It is the least spare a shipped level leaves (level 3: 85 s for car 1's 61.78 s).
inline constexpr float kLimitPerSlowestRun = 1.38f;

// Starts the custom course file for a validation run: the time limit is the generous one of a
// first drive (game::customTimeLimit without the file's own), so an earlier proof's limit never
// fails a longer course. Fills the run's file verdict and limit; false when the file is refused.
bool startCustomCourseRun(engine::Engine& engine, const std::filesystem::path& course, int car, LevelRun& run);

// Drives the course file with each of kValidatedCars (each in a process of its own) and judges
// it: won when every run finished with every checkpoint, no fall and kWinMargin of its limit to
// spare; then the medal times come from the fastest run (game::trial::medalsFromAuthor) and the
// time limit from the slowest (kLimitPerSlowestRun). Otherwise the piece and reason of the first
// failed run. Moves `control`'s progress per car and stops between cars when it is cancelled.
// Each run is forked from the calling thread (runInChild).
game::editor::ProofOutcome proveCourse(const std::filesystem::path& file, game::editor::ProofControl& control);

// `skyramp --validate-course FILE`: prints the report and the verdict; 0 when won, 1 when not, 2
// when the file is refused.
int runCourseValidation(std::ostream& out, const std::filesystem::path& file);

}  // namespace app
