// LevelValidation: drives every level headless with the autopilot and says whether each can be won.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Host;
}

namespace app {

// What one autopilot run of a level did.
struct LevelRun {
    int level = 0;                // 1..10
    int car = 1;                  // 1..10
    bool fileOk = false;          // the level file passed the loader's checks
    std::string fileError;        // the loader's verdict when it did not, one problem a line
    bool started = false;         // the gameplay scene came up with the course and the car
    bool finished = false;        // the car crossed the finish before the clock ran out
    float timeLimit = 0.0f;       // s, the level's leveltime
    float timeUsed = 0.0f;        // s on the level's clock from go to the finish (or to the end of the run)
    float introSeconds = 0.0f;    // s of game time the intro ran before the countdown (0 when skipped)
    int coins = 0;                // coins picked up
    int coinsTotal = 0;           // coins on the course
    int checkpoints = 0;          // checkpoints passed
    int checkpointsTotal = 0;     // checkpoints on the course
    int views = 0;                // camera views entered
    int viewsTotal = 0;           // camera views on the course
    int falls = 0;                // fail zones and solid fail bodies touched
    long frames = 0;              // frames run for this level, scene load to the end
    double gameSeconds = 0.0;     // s the frames stand for at the host's frame time
    int crashSignal = 0;          // the signal that ended the run's process before it reported, 0 when none
    double runTime = 0.0;         // s of run time from "go" to the finish line (0 when not finished)
    bool hasMedals = false;       // the level file gives medal times
    float medals[4] = {};         // author, gold, silver, bronze, s
    float endDistance = 0.0f;     // m along the path where the car was when the run ended
    bool stalled = false;         // custom courses: called off because the car had stopped (RunProgress)

    // Won with at least `margin` (0..1) of the time limit to spare and no fall.
    bool won(float margin) const;
};

// How a run is driven and what it tells as it goes.
struct RunSettings {
    int car = 1;                    // 1..10
    bool playIntro = false;         // let the intro fly over (the demo) instead of skipping it
    bool waitForReward = false;     // run on after the finish until the complete panel and reward show
    std::ostream* trace = nullptr;  // when set: the run's events, one a line, as they happen
    std::filesystem::path course;   // a custom course file to drive instead of the level (level 0)
};

// Loads `level` into the host's engine (the game must be installed on it) and lets the autopilot
// drive it from the countdown to the finish, a fall or the end of the clock.
LevelRun driveLevel(engine::Host& host, int level, const RunSettings& settings);

// Drives one level in a child process: `drive` runs there and its run comes back over a pipe. A
// child that dies on a signal before it reports gives a run with crashSignal set. Runs `drive`
// here when the system has no process to spare.
using ChildDrive = std::function<LevelRun(int level, int car)>;
LevelRun runInChild(int level, int car, const ChildDrive& drive);

// Drives one run in a fresh engine with a profile in memory, in this process: `level`, or the
// custom course file `course` when it is given (level 0).
LevelRun driveInFreshEngine(int level, int car, const std::filesystem::path& course = {});

// The report's line for one run: "level  3, car  1: crashed (signal 11 SIGSEGV) ...", or its
// times, coins and verdict; `wall` is the run's wall time in s.
std::string runReport(const LevelRun& run, double wall);

// The share of the time limit a level must leave to spare to count as won.
inline constexpr float kWinMargin = 0.10f;
// How far the autopilot's best run may lie from the author time, as a share of it.
inline constexpr double kAuthorTolerance = 0.02;

// The cars `skyramp --validate-levels` drives every level with: the slowest and the fastest, the
// two ends of what a level must allow (clearing each gap, and still landing on road).
inline const std::vector<int> kValidatedCars = {1, 6};

// How many runs `--validate-levels` drives at once: one per CPU this process may run on (its
// affinity mask, so `taskset` and container limits count), 1..16.
int validationWorkers();

// `skyramp --validate-levels`: checks every level file, drives each level with each of `cars`
// (1..10) in a process of its own (validationWorkers() at once), each with a headless host
// and a profile in memory, and prints one line per level and car and the totals with the wall time.
// Each level's author time must lie within kAuthorTolerance of the best car's run time and every
// medal inside the limit; a level without medal times gets the times its run would give printed.
// Returns 0 when every level was won with kWinMargin to spare with every car and its medals hold,
// 1 otherwise.
int runLevelValidation(std::ostream& out, const std::vector<int>& cars = kValidatedCars);

}  // namespace app
