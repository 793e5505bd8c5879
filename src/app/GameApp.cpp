#include "app/GameApp.h"

#include "app/AuthorRun.h"
#include "app/Console.h"
#include "app/CourseValidation.h"
#include "app/HeadlessDemo.h"
#include "app/LevelValidation.h"
#include "app/ReplayCommands.h"
#include "app/WindowSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/editor/EditorSession.h"
#include "game/level/Autopilot.h"
#include "game/level/LevelAutomation.h"
#include "game/editor/ui/EditorLaunch.h"
#include "game/profile/ProfileSandbox.h"
#include "game/replay/AuthorRuns.h"
#include "game/scenes/Courses.h"
#include "game/scenes/CustomCoursePlay.h"
#include "game/scenes/GameSetup.h"

#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

namespace app {
namespace {

// Installs the profile for the run and takes it down (committing every write) at the end.
class ProfileScope {
public:
    // `path` empty: the player's profile in its usual place. `inMemory`: a profile for this run
    // only, which touches no file.
    ProfileScope(const std::string& path, bool inMemory)
        : store_(inMemory ? std::filesystem::path()
                          : path.empty() ? engine::KeyValueStore::defaultPath() : std::filesystem::path(path)) {
        engine::KeyValueStore::setCurrent(&store_);
    }
    ~ProfileScope() {
        store_.flush();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    // Why the path cannot hold a profile (a folder, a device, a FIFO); empty when it can.
    const std::string& refusal() const { return store_.refusal(); }
    const std::filesystem::path& path() const { return store_.path(); }

private:
    engine::KeyValueStore store_;
};

// Whether the run opens on the menu, through the boot scene (nothing on the command line names
// a course, a level, a replay or the editor).
bool bootsToMenu(const Options& options) {
    return options.replay.empty() && options.course.empty() && options.edit.empty() && options.level <= 0 &&
           !options.verify;
}

std::unique_ptr<engine::Host> makeHost(engine::Engine& engine, const Options& options) {
    if (options.headless) {
        return std::make_unique<engine::HeadlessHost>(engine, options.fps);
    }
    auto host = std::make_unique<engine::WindowHost>(engine, windowOptionsFor(options, game::DisplaySettings::stored()));
    if (!host->create()) {
        return nullptr;
    }
    return host;
}

// The window of a run that opens on the menu, made beside the rest of the start-up: the level files
// are read on a worker while SDL's video starts (the display connection, the input devices), and
// the boot, whose menu build reads them, is loaded before the window is made, so that its 0.2 s
// wait and that build run while the driver loads (the window host runs its frames meanwhile).
std::unique_ptr<engine::Host> makeBootWindow(engine::Engine& engine, const Options& options) {
    engine::WindowOptions window = windowOptionsFor(options, game::DisplaySettings::stored());
    window.framesWhileCreating = true;
    auto host = std::make_unique<engine::WindowHost>(engine, std::move(window));
    std::future<void> courses = std::async(std::launch::async, [&engine] { game::registerCourses(engine); });
    const bool video = host->startVideo();
    courses.get();
    if (!video) {
        return nullptr;
    }
    engine.scenes().loadSceneNow(game::kBootScene);
    if (!host->create()) {
        return nullptr;
    }
    return host;
}

// Runs until `at` seconds of real time have passed, then writes the picture and ends.
int takeScreenshot(engine::Host& host, const Options& options) {
    engine::Engine& engine = host.engine();
    // At least one frame: the boot's frames during the window's creation may be past `at` already.
    do {
        if (!host.runFrame()) {
            break;
        }
    } while (engine.time().realTime() < options.at);
    std::string error;
    if (!host.screenshot(options.screenshot, error)) {
        std::cerr << "skyramp: screenshot failed: " << error << '\n';
        return 1;
    }
    std::cerr << "skyramp: wrote " << options.screenshot << '\n';
    return 0;
}

int runScript(Console& console, const std::string& script) {
    if (script == "-") {
        console.run(std::cin, std::cout);
        return 0;
    }
    std::ifstream file(script);
    if (!file) {
        engine::Log::error("console", "cannot open script '{}'", script);
        return 2;
    }
    console.run(file, std::cout);
    return 0;
}

}  // namespace

int runGame(const Options& options) {
    // The validation brings its own headless engine and an in-memory profile.
    if (!options.validateCourse.empty()) {
        return runCourseValidation(std::cout, options.validateCourse);
    }
    if (options.validateLevels) {
        return runLevelValidation(std::cout);
    }
    if (options.authorLevel > 0) {
        return recordAuthorRun(options.authorLevel, options.authorFile, std::cout, std::cerr);
    }
    // The demo plays on a profile of its own: its rewards must not land in the player's save. A
    // replay reads the player's (the garage's tuning, the settings) and plays on a copy of it in
    // memory, as the viewer does: what the replayed run earns or keeps is dropped with the copy.
    const bool replaying = !options.replay.empty();
    std::error_code noProfile;
    const std::filesystem::path profilePath =
        options.profile.empty() ? engine::KeyValueStore::defaultPath() : std::filesystem::path(options.profile);
    const bool inMemory = (options.demo && options.profile.empty()) ||
                          (replaying && !std::filesystem::is_regular_file(profilePath, noProfile));
    ProfileScope profile(options.profile, inMemory);
    if (!profile.refusal().empty()) {
        // Playing on would quietly lose the run's progress; the player named the wrong thing.
        std::cerr << "skyramp: cannot use " << profile.path().string() << " as the profile: " << profile.refusal()
                  << ". Nothing there was changed; give --profile the path of a profile file.\n";
        return 2;
    }
    if (options.exportLevel > 0) {
        return exportReplay(options, std::cout, std::cerr);
    }
    std::optional<game::ProfileSandbox> replayCopy;
    if (replaying) {
        replayCopy.emplace();
    }
    engine::Engine engine;
    const bool windowedBoot = bootsToMenu(options) && !options.headless;
    game::installGame(engine, windowedBoot ? game::CourseRegistration::ByCaller : game::CourseRegistration::Now);
    engine.system<game::AuthorRuns>().record = spawnAuthorRun;
    std::unique_ptr<engine::Host> host;
    if (windowedBoot) {
        host = makeBootWindow(engine, options);
    } else {
        if (bootsToMenu(options)) {
            engine.scenes().loadSceneNow(game::kBootScene);
        }
        host = makeHost(engine, options);
    }
    if (host == nullptr) {
        std::cerr << "skyramp: no window with OpenGL 3.3 could be opened (the log above says why).\n"
                     "Run with --headless to play without a window.\n";
        return 1;
    }
    // The editor's proof drives its course in child processes of this program.
    engine.system<game::editor::EditorSession>().proofDriver = proveCourse;
    // A custom course's replay plays on the course file given with it.
    if (!options.replay.empty() && !options.course.empty()) {
        std::string error;
        if (!game::registerCustomCourse(engine, options.course, error)) {
            std::cerr << "skyramp: cannot play " << options.course << ":\n" << error << "\n";
            return 2;
        }
    }
    if (options.verify) {
        return verifyReplay(*host, options, std::cout, std::cerr);
    }
    if (!options.replay.empty()) {
        if (!startReplay(*host, options, std::cerr)) {
            return 2;
        }
    } else if (!options.course.empty()) {
        std::string error;
        if (!game::startCustomCourse(engine, options.course, options.car, error)) {
            std::cerr << "skyramp: cannot play " << options.course << ":\n" << error << "\n";
            return 2;
        }
        if (options.autopilot && engine.activeScene() != nullptr) {
            game::Autopilot::engage(*engine.activeScene());
        }
    } else if (!options.edit.empty()) {
        std::string error;
        if (!game::editor::openCourseInEditor(engine, options.edit, error)) {
            std::cerr << "skyramp: cannot edit " << options.edit << ":\n" << error << "\n";
            return 2;
        }
    } else if (options.level > 0) {
        game::startLevelDirectly(engine, options.level, options.car);
        if (options.autopilot && engine.activeScene() != nullptr) {
            // Ready before the scene's first frame; it takes the wheel once the clock runs.
            game::Autopilot::engage(*engine.activeScene());
        }
    }

    if (options.demo) {
        return runHeadlessDemo(*host, std::cout);
    }
    if (!options.screenshot.empty()) {
        return takeScreenshot(*host, options);
    }
    if (!options.script.empty()) {
        Console console(*host);
        return runScript(console, options.script);
    }
    if (options.frames >= 0) {
        host->runFrames(options.frames);
        return 0;
    }
    while (host->runFrame()) {
    }
    if (auto* window = dynamic_cast<engine::WindowHost*>(host.get()); window != nullptr && remembersWindowSize(options)) {
        game::DisplaySettings::storeWindowSize(window->windowedWidth(), window->windowedHeight());
    }
    return 0;
}

}  // namespace app
