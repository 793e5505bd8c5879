// The headless validation of the levels: wall time of one autopilot run per level, and the ratio
// of the game time it stands for to the wall time it took ("realtime" counter).
#include "app/LevelValidation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/scenes/GameSetup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

static void BM_DriveLevel(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    const int level = static_cast<int>(state.range(0));
    double game = 0.0;
    double wall = 0.0;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine, 50.0);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const app::LevelRun r = app::driveLevel(host, level, app::RunSettings{});
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            game += r.gameSeconds;
            if (!r.finished) {
                state.SkipWithError("the autopilot did not finish the level");
            }
        }
    }
    engine::KeyValueStore::setCurrent(nullptr);
    state.counters["realtime"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_DriveLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole `--validate-levels` run, levels in parallel processes.
static void BM_ValidateAllLevels(benchmark::State& state) {
    engine::Log::setEcho(false);
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(app::runLevelValidation(out));
    }
}
BENCHMARK(BM_ValidateAllLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
