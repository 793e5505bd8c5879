// Driving level 1 in a real window (run under xvfb-run; for the software-rasteriser figure pin it:
// `LP_NUM_THREADS=2 taskset -c 0,1 bench_drive`): the autopilot drives car 1 from the start, the
// frame limiter is off, and every frame's wall time is kept. Counters: mean, median and 99th
// percentile frame time (ms), CPU-seconds per frame, the draw calls and triangles (main pass and
// shadow map) of the last frame, and the 3D view's render scale over the drive (mean and lowest).
// `bench_drive --seconds S` drives that long (default 20 s); `--quality low|high` overrides the
// quality the window host picks for the driver (Auto); `--shadow N` sets the shadow map size (High's;
// Low draws it at half that);
// `--scale S` holds Low's 3D view at S of the picture (else the dynamic render scale moves it);
// `--shot FILE` writes the last frame as a PNG, with game time running a 60th of a second per
// frame so that shots of different qualities show the same moment;
// `--passes` adds each render pass's CPU time per frame (`shadow_cpu_ms` ... `ui_cpu_ms`, the
// process's CPU, all threads), waiting for the driver after every pass: the frame figures of
// such a run are slower than the game's, so compare them only with other `--passes` runs.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/WindowHost.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PassClock.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/DriveControls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double gSeconds = 20.0;
engine::RenderQuality gQuality = engine::RenderQuality::Auto;
int gShadowMapSize = 2048;
float gRenderScale = 0.0f;
std::string gShot;
bool gPasses = false;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DriveLevel1Window(benchmark::State& state) {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Engine e;
    engine::Log::setEcho(false);
    game::GamePlay::isCheck = false;
    game::installGame(e);
    e.app().setTargetFrameRate(0);
    engine::WindowHost host(e, engine::WindowOptions{.width = 1280, .height = 720, .vsync = false, .shadowMapSize = gShadowMapSize, .quality = gQuality, .renderScale = gRenderScale,
                                                     .pauseOnFocusLoss = false, .sound = false,
                                                     .fixedFrameTime = gShot.empty() ? 0.0 : 1.0 / 60.0});
    if (!host.create()) {
        state.SkipWithError("no window (run under xvfb-run)");
        engine::KeyValueStore::setCurrent(nullptr);
        return;
    }
    game::startLevelDirectly(e, 1, 1);
    host.runFrames(1);
    if (game::GamePlay::Instance != nullptr) {
        game::GamePlay::Instance->skip();
    }
    game::Autopilot::engage(*e.activeScene());
    host.runFrames(30);  // shaders and the first uploads are not what a player waits for each frame

    engine::PassClock passes;
    if (gPasses) {
        host.renderer()->setPassClock(&passes);
    }
    std::vector<double> frames;
    std::vector<double> scales;
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        frames.clear();
        const int count = static_cast<int>(gSeconds * 60.0);
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            host.runFrame();
            frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            scales.push_back(host.renderScale());
        }
    }
    const double cpu = cpuSeconds() - cpuStart;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))]; };
    state.counters["mean_ms"] = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size() * 1e3;
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
    state.counters["cpu_s_per_frame_ms"] = cpu / (state.iterations() * frames.size()) * 1e3;
    state.counters["draw_calls"] = host.renderer()->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(host.renderer()->stats().triangles);
    state.counters["shadow_triangles"] = static_cast<double>(host.renderer()->stats().shadowTriangles);
    state.counters["high_quality"] = host.quality() == engine::RenderQuality::High ? 1 : 0;
    state.counters["scale_mean"] = std::accumulate(scales.begin(), scales.end(), 0.0) / scales.size();
    state.counters["scale_min"] = *std::min_element(scales.begin(), scales.end());
    for (std::size_t p = 0; gPasses && p < engine::kPassCount && passes.frames() > 0; ++p) {
        const auto pass = static_cast<engine::Pass>(p);
        state.counters[std::string(engine::PassClock::name(pass)) + "_cpu_ms"] = passes.total(pass) / passes.frames();
    }
    host.renderer()->setPassClock(nullptr);
    if (!gShot.empty()) {
        std::string error;
        if (!host.screenshot(gShot, error)) {
            state.SkipWithError(error.c_str());
        }
    }
    vehicle::DriveControls::releaseInputs(e);
    e.scenes().unloadAll();
    engine::KeyValueStore::setCurrent(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--seconds" && i + 1 < argc) {
            gSeconds = std::max(1.0, std::atof(argv[++i]));
        } else if (std::string(argv[i]) == "--shadow" && i + 1 < argc) {
            gShadowMapSize = std::atoi(argv[++i]);
        } else if (std::string(argv[i]) == "--scale" && i + 1 < argc) {
            gRenderScale = static_cast<float>(std::atof(argv[++i]));
        } else if (std::string(argv[i]) == "--passes") {
            gPasses = true;
        } else if (std::string(argv[i]) == "--shot" && i + 1 < argc) {
            gShot = argv[++i];
        } else if (std::string(argv[i]) == "--quality" && i + 1 < argc) {
            const std::string q = argv[++i];
            gQuality = q == "low" ? engine::RenderQuality::Low : q == "high" ? engine::RenderQuality::High : engine::RenderQuality::Auto;
        } else {
            rest.push_back(argv[i]);
        }
    }
    benchmark::RegisterBenchmark("BM_DriveLevel1Window", BM_DriveLevel1Window)->Iterations(1)->Unit(benchmark::kMillisecond);
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
