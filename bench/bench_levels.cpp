// The headless validation of the levels: for one autopilot run per level, the ratio of the game
// time it stands for to the wall time it took ("realtime"), the median wall time of one frame
// while it drives ("frame_us", the scene's build left out by the median), and the coins the
// autopilot picked up ("coins", which must not change when only speed does).
#include "app/LevelValidation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/scenes/GameSetup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// The headless host, timing each frame it runs.
class TimedHost final : public engine::HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    bool runFrame() override {
        const auto t0 = std::chrono::steady_clock::now();
        const bool running = HeadlessHost::runFrame();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        return running;
    }
    double medianFrame() {
        if (frames.empty()) {
            return 0.0;
        }
        auto mid = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
        std::nth_element(frames.begin(), mid, frames.end());
        return *mid;
    }
    std::vector<double> frames;  // µs each
};

}  // namespace

static void BM_DriveLevel(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    const int level = static_cast<int>(state.range(0));
    double game = 0.0;
    double wall = 0.0;
    double frame = 0.0;
    int coins = 0;
    {
        engine::Engine engine;
        game::installGame(engine);
        TimedHost host(engine, 50.0);
        for (auto _ : state) {
            host.frames.clear();
            const auto t0 = std::chrono::steady_clock::now();
            const app::LevelRun r = app::driveLevel(host, level, app::RunSettings{});
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            game += r.gameSeconds;
            frame = host.medianFrame();
            coins = r.coins;
            if (!r.finished) {
                state.SkipWithError("the autopilot did not finish the level");
            }
        }
    }
    engine::KeyValueStore::setCurrent(nullptr);
    state.counters["realtime"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["frame_us"] = frame;
    state.counters["coins"] = coins;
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
