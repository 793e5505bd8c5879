// Benchmarks of the audio: making every synthesised clip at start-up (goal: well under 100 ms in
// all), each clip on its own to see where the time goes, and the audio thread's cost of mixing one
// device buffer with many voices (it must stay a small fraction of the buffer's 11.6 ms).
#include "engine/audio/AudioRenderer.h"
#include "game/content/StandardClips.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = game::synthesizeStandardClips();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        auto clip = game::synthesizeStandardClip(name);
        benchmark::DoNotOptimize(clip.get());
    }
}

// Mixing one 512-frame device buffer with `voices` looping voices at assorted pitches.
void BM_RenderBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const auto clips = game::synthesizeStandardClips();
    std::vector<engine::VoiceCommand> commands;
    for (int i = 0; i < voices; ++i) {
        const auto& c = clips[static_cast<std::size_t>(i) % clips.size()];
        commands.push_back(engine::VoiceCommand{static_cast<std::uint64_t>(i + 1), c.get(), 0.0, 0.5f,
                                                0.5f + 0.03f * static_cast<float>(i), true, false, false});
    }
    engine::AudioRenderer renderer;
    std::vector<const engine::AudioClip*> held;
    renderer.publish(commands, false, held);
    std::vector<float> out(2 * 512);
    for (auto _ : state) {
        renderer.render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_RenderBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// The main thread's side of one frame's hand-off: publish 32 voices, collect the reports.
void BM_HandOff(benchmark::State& state) {
    const auto clips = game::synthesizeStandardClips();
    std::vector<engine::VoiceCommand> commands;
    for (int i = 0; i < 32; ++i) {
        commands.push_back(engine::VoiceCommand{static_cast<std::uint64_t>(i + 1),
                                                clips[static_cast<std::size_t>(i) % clips.size()].get(), 0.0, 0.5f,
                                                1.0f, true, false, false});
    }
    engine::AudioRenderer renderer;
    std::vector<const engine::AudioClip*> held;
    std::vector<engine::VoiceReport> reports;
    std::vector<float> out(2 * 64);
    for (auto _ : state) {
        renderer.publish(commands, false, held);
        renderer.render(out.data(), 64);
        renderer.collect(reports);
        benchmark::DoNotOptimize(reports.data());
    }
}
BENCHMARK(BM_HandOff)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& name : game::standardClipNames()) {
        benchmark::RegisterBenchmark(("BM_SynthesizeClip/" + name).c_str(), BM_SynthesizeClip, name)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
