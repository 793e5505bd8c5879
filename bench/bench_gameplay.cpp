// Benchmarks of the level run, headless: one frame of the gameplay scene while the car drives
// (goal < 0.5 ms), and a whole run of level 1 from the scene's load to the complete panel with the
// scripted driver of tests/app/scripts/level1.txt, reported as a multiple of real time; and a quick
// retry from the retry key to the first drivable frame (goal: under 0.5 s of loading).
#include "app/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/level/TimerSeconds.h"
#include "game/menu/MainMenu.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Run {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    Run() {
        engine::Log::setEcho(false);
        engine::KeyValueStore::setCurrent(&store);
        game::GamePlay::isCheck = false;
        game::installGame(engine);
        game::startLevelDirectly(engine, 1, 1);
    }
    ~Run() {
        vehicle::DriveControls::releaseInputs(engine);
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    engine::Object& at(const std::string& path) {
        engine::Object* o = engine.activeScene()->findPath(path);
        if (o == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
};

// The car on level 1's start straight at full throttle, the clock running; every two seconds it
// is put back at the start (outside the timing) so that it never leaves the straight.
void BM_GameplayFrameWhileDriving(benchmark::State& state) {
    Run r;
    r.host.runFrames(1);
    game::GamePlay::Instance->skip();
    r.host.runSeconds(8.6);
    vehicle::HeldInputs gas;
    gas.throttle = 1.0f;
    vehicle::DriveControls::holdInputs(r.engine, gas);
    auto& car = *r.at("Cars/Car #1").get<vehicle::CarController>();
    const engine::Object& start = r.at("Course01/Items/Start");
    int frames = 0;
    for (auto _ : state) {
        r.engine.frame(kFrame);
        if (++frames % 120 == 0) {
            state.PauseTiming();
            car.teleport(start.transform().position(), start.transform().rotation());
            r.engine.frame(kFrame);
            game::TimerSeconds::timeRemaining = 60.0f;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(r.engine.activeScene()->objectCount());
}
BENCHMARK(BM_GameplayFrameWhileDriving)->Unit(benchmark::kMicrosecond);

std::vector<std::string> scriptLines() {
    // The script lives in the source tree, beside the data folder.
    std::ifstream in(game::dataDirectory().parent_path() / "tests/app/scripts/level1.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    if (lines.empty()) {
        throw std::runtime_error("tests/app/scripts/level1.txt is missing");
    }
    return lines;
}

// From the scene's load to the complete panel: building the scene, the countdown and the drive.
void BM_Level1FullRun(benchmark::State& state) {
    const std::vector<std::string> lines = scriptLines();
    double simulated = 0.0;
    double wall = 0.0;
    bool completed = true;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Run r;
        app::Console console(r.host);
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(console.execute(line));
        }
        completed = completed && r.at("LevelCompletePanel").activeSelf();
        simulated += static_cast<double>(r.engine.time().frameCount()) * kFrame;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (!completed) {
        state.SkipWithError("the scripted drive did not reach the complete panel");
    }
    state.counters["times_real_time"] = simulated / wall;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level1FullRun)->Unit(benchmark::kMillisecond);

// The retry key pressed while the car drives, to the first frame with the driving controls shown.
// The time per iteration runs the short countdown's game time as fast as the host can; of it,
// "loading_ms" is the wall time of the key's frame (which rebuilds the scene) and of the new
// scene's first frame (its set-up), what a player waits for beyond the countdown.
void BM_QuickRetryKeyToDrivable(benchmark::State& state) {
    Run r;
    r.host.runFrames(1);
    game::GamePlay::Instance->skip();
    r.host.runSeconds(8.6);
    double loading = 0.0;
    double countdown = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        r.engine.input().setKey("R", true);
        r.engine.frame(kFrame);
        r.engine.input().setKey("R", false);
        r.engine.frame(kFrame);
        loading += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        long frames = 0;
        while (!r.at("CarCanvas").activeInHierarchy()) {
            r.engine.frame(kFrame);
            ++frames;
        }
        countdown += static_cast<double>(frames + 2) * kFrame;  // with the key's frame and the set-up's
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["loading_ms"] = loading * 1000.0 / n;
    state.counters["key_to_drivable_game_s"] = countdown / n;
}
BENCHMARK(BM_QuickRetryKeyToDrivable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
