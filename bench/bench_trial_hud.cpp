// Benchmark of the time trial's HUD, headless: the per-frame updates of the run clock's display,
// the speedometer, the progress bar and the split, on level 1 with the autopilot driving and a
// best run on record (so the best run's marker moves too).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/ProgressBar.h"
#include "game/trial/Speedometer.h"
#include "game/trial/SplitDisplay.h"
#include "game/trial/TrialRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

struct Drive {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    engine::HeadlessHost host{engine};

    // Level 1 driven once to the finish (the record), then again to 15 s into the run.
    Drive() {
        engine::Log::setEcho(false);
        engine::KeyValueStore::setCurrent(&store);
        game::installGame(engine);
        for (int run = 0; run < 2; ++run) {
            game::GamePlay::isCheck = false;
            game::startLevelDirectly(engine, 1, 6);
            host.runFrames(2);
            game::GamePlay::Instance->skip();
            host.runSeconds(8.6);
            game::Autopilot::engage(*engine.activeScene());
            host.runSeconds(run == 0 ? 45.0 : 15.0);
        }
        if (game::trial::TrialRun::Instance == nullptr || !game::trial::TrialRun::Instance->recordBefore().best) {
            throw std::runtime_error("the first run set no record");
        }
    }
    ~Drive() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    template <typename T>
    T& find() {
        T* c = engine.activeScene()->findComponent<T>();
        if (c == nullptr) {
            throw std::runtime_error("a HUD component is missing");
        }
        return *c;
    }
};

void BM_TrialHudUpdate(benchmark::State& state) {
    Drive d;
    auto& run = d.find<game::trial::TrialRun>();
    auto& speed = d.find<game::trial::Speedometer>();
    auto& progress = d.find<game::trial::ProgressBar>();
    auto& split = d.find<game::trial::SplitDisplay>();
    for (auto _ : state) {
        run.update();
        speed.update();
        progress.update();
        split.update();
    }
}
BENCHMARK(BM_TrialHudUpdate)->Unit(benchmark::kMicrosecond);

// The same HUD over a drive: one engine frame (everything, the HUD included) per iteration, for scale.
void BM_GameplayFrameWithTrialHud(benchmark::State& state) {
    Drive d;
    for (auto _ : state) {
        d.engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_GameplayFrameWithTrialHud)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
