// Cost of the engine's per-frame work: component updates and sequence resumes.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::Component {
    float angle = 0.0f;
    void update() override { angle += time().deltaTime(); }
};

struct Waiter : engine::Component {
    long resumes = 0;
    void start() override { startSequence(loop()); }
    engine::Sequence loop() {
        for (;;) {
            co_await engine::nextFrame();
            ++resumes;
        }
    }
};

struct Sleeper : engine::Component {
    void start() override { startSequence(sleep()); }
    engine::Sequence sleep() { co_await engine::seconds(1e9); }
};

void buildScene(engine::Engine& e, int updaters, int resumers, int sleepers) {
    e.scenes().registerScene(0, "bench", [=](engine::Scene& s) {
        for (int i = 0; i < updaters; ++i) {
            s.createObject("u").add<Spinner>();
        }
        for (int i = 0; i < resumers; ++i) {
            s.createObject("r").add<Waiter>();
        }
        for (int i = 0; i < sleepers; ++i) {
            s.createObject("s").add<Sleeper>();
        }
    });
    e.scenes().loadSceneNow(0);
    e.frame(0.0);
}

// A frame of 1,000 updating components and 200 sequences waiting on a long game-time wait:
// the counter reports the cost per update call.
void BM_UpdatePerComponent(benchmark::State& state) {
    engine::Engine e;
    buildScene(e, 1000, 0, 200);
    for (auto _ : state) {
        e.frame(0.0);  // zero-length frame: no fixed steps, just updates and wait checks
    }
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePerComponent)->Unit(benchmark::kMicrosecond);

// 200 sequences resumed every frame (each also an object with a component to update).
void BM_ResumePerSequence(benchmark::State& state) {
    engine::Engine e;
    buildScene(e, 0, 200, 0);
    for (auto _ : state) {
        e.frame(0.0);
    }
    state.counters["ns_per_resume_and_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 200, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumePerSequence)->Unit(benchmark::kMicrosecond);

// The full frame of the goal: 1,000 updating components and 200 sequences resumed.
void BM_FrameOfGoal(benchmark::State& state) {
    engine::Engine e;
    buildScene(e, 1000, 200, 0);
    for (auto _ : state) {
        e.frame(0.0);
    }
}
BENCHMARK(BM_FrameOfGoal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
