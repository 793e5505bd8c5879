/*
 * Records the autopilot's finished drive of a level as a replay with its times, and can start that
 * same job in a child process. recordAuthorRun drives inside a block that owns the engine, and
 * takeRun hands the results out of the scene before that block ends; the files are written only
 * afterwards. spawnAuthorRun runs the current program again with a command line option, and learns
 * only whether the child started, not whether a run was kept.
 */
#include "app/AuthorRun.h"

#include "app/LevelValidation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/replay/AuthorRuns.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/RunRecorder.h"
#include "game/replay/RunTimes.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <fmt/format.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {
namespace {

// What the finished run left: its replay and the trial's times; false when it did not finish.
bool takeRun(engine::Scene& scene, game::Replay& replay, game::RunTimes& times) {
    const vehicle::CarController* car = vehicle::CarController::findPlayer(scene);
    const game::RunRecorder* recorder = car != nullptr ? car->object().get<game::RunRecorder>() : nullptr;
    const game::trial::TrialRun* trial = game::trial::TrialRun::Instance;
    // The trial and the recorder must both have finished; otherwise the outputs stay untouched.
    if (recorder == nullptr || trial == nullptr || !trial->finished() || !recorder->run().finished()) {
        return false;
    }
    replay = recorder->run();
    times = game::timesOf(*trial, replay);
    return true;
}

}  // namespace

int recordAuthorRun(int level, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const auto began = std::chrono::steady_clock::now();
    engine::KeyValueStore memory{std::filesystem::path{}};
    // Set before the engine exists, so that whatever uses the current store during the drive finds
    // this one.
    engine::KeyValueStore::setCurrent(&memory);
    game::Replay replay;
    game::RunTimes times;
    bool finished = false;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine, 60.0);
        RunSettings settings;
        settings.car = game::kAuthorCar;
        const LevelRun run = driveLevel(host, level, settings);
        // Both results live outside this block, because the recorder and the trial end with the
        // engine.
        finished = run.finished && engine.activeScene() != nullptr && takeRun(*engine.activeScene(), replay, times);
    }  // the engine and its scenes end while the memory profile is still in place
    engine::KeyValueStore::setCurrent(nullptr);
    if (!finished) {
        err << fmt::format("skyramp: level {}: the autopilot's run with car {} did not finish; no author run kept\n",
                           level, game::kAuthorCar);
        return 1;
    }
    std::string error;
    // The times go first: if they cannot be written, the replay is not attempted.
    if (!game::writeRunTimes(game::runTimesPath(file), times, error) || !game::writeReplayFile(file, replay, error)) {
        err << "skyramp: " << error << '\n';
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    out << fmt::format("skyramp: wrote level {}'s author run ({:.2f} s, car {}) to {} in {:.1f} s\n", level,
                       times.finish, game::kAuthorCar, file.string(), seconds);
    return 0;
}

bool spawnAuthorRun(int level, const std::filesystem::path& file) {
    const std::string levelText = std::to_string(level);
    const std::string fileText = file.string();
    // On Linux this path leads to the running executable itself, so the child is the same program
    // wherever it was started from.
    char program[] = "/proc/self/exe";
    char name[] = "skyramp";
    char option[] = "--record-author-run";
    char* argv[] = {name, option, const_cast<char*>(levelText.c_str()), const_cast<char*>(fileText.c_str()), nullptr};
    // Its report line would land among a console script's answers: only its log (stderr) is kept.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number, zero meaning success, rather than setting errno.
    if (failed != 0) {
        return false;
    }
    // Waiting in a detached thread keeps the caller from blocking and the ended child from staying
    // a zombie. The child's id is captured by value because the thread outlives this call.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace app
