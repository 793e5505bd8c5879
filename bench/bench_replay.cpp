// Benchmarks of run recording (goals: under 5 µs per physics step, under 100 KB for a two-minute
// run): the recorder's cost per step on a real run of level 1 driven by the autopilot, the size of
// that run's replay, and the size and encoding time of a two-minute run whose every input changes
// at every step, the most a replay can hold.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/RunRecorder.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Level 1 with the autopilot at 50 frames per second; the recorder's hook is timed at every step.
void BM_RecordLevelOneRun(benchmark::State& state) {
    engine::Log::setEcho(false);
    for (auto _ : state) {
        engine::KeyValueStore memory{std::filesystem::path{}};
        engine::KeyValueStore::setCurrent(&memory);
        double recordingSeconds = 0.0;
        long steps = 0;
        std::size_t bytes = 0;
        double runSeconds = 0.0;
        {
            engine::Engine engine;
            game::installGame(engine);
            engine::HeadlessHost host(engine, 50.0);
            game::startLevelDirectly(engine, 1, 1);
            host.runFrames(2);
            if (game::GamePlay::Instance == nullptr) {
                state.SkipWithError("level 1 did not start");
                break;
            }
            game::GamePlay::Instance->skip();
            game::Autopilot::engage(*engine.activeScene());
            vehicle::CarController* car = vehicle::CarController::findPlayer(*engine.activeScene());
            game::RunRecorder* recorder = car != nullptr ? car->object().get<game::RunRecorder>() : nullptr;
            if (recorder == nullptr) {
                state.SkipWithError("no recorder on the player's car");
                break;
            }
            host.runFrame();  // the recorder's start takes the car's hook
            std::function<void(vehicle::DriveInputs&)> recording = car->stepInputs;
            car->stepInputs = [&](vehicle::DriveInputs& in) {
                const auto t0 = std::chrono::steady_clock::now();
                recording(in);
                recordingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ++steps;
            };
            for (int i = 0; i < 50 * 200 && recorder->run().finishStep < 0; ++i) {
                host.runFrame();
            }
            bytes = game::encodeReplay(recorder->run()).size();
            runSeconds = recorder->run().finishTime();
        }
        engine::KeyValueStore::setCurrent(nullptr);
        state.counters["us_per_step"] = 1e6 * recordingSeconds / static_cast<double>(std::max(steps, 1L));
        state.counters["steps"] = static_cast<double>(steps);
        state.counters["run_s"] = runSeconds;
        state.counters["replay_bytes"] = static_cast<double>(bytes);
    }
}
BENCHMARK(BM_RecordLevelOneRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// 6000 steps (two minutes) in which throttle, brake and steering change every step and the
// buttons toggle: no step repeats the one before, so nothing is saved by the run-length tags.
void BM_EncodeTwoMinuteRunEveryInputChanging(benchmark::State& state) {
    game::Replay run;
    run.start = {1, 1, 1u, 1ull, 1ull, "0.1.0", false};
    run.clockStartStep = 0;
    run.finishStep = 5999;
    for (int s = 0; s < 6000; ++s) {
        const float t = static_cast<float>(s);
        run.inputs.push_back({std::sin(t * 0.37f), 0.5f + 0.5f * std::cos(t), std::sin(t * 1.3f), s % 2 == 0, s % 3 == 0});
        if (s % run.poseEvery == 0) {
            run.poses.push_back({{t, t, t}, {1.0f, 0.0f, 0.0f, 0.0f}});
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = game::encodeReplay(run).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["replay_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeTwoMinuteRunEveryInputChanging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
