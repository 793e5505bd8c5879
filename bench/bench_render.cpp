// Render benchmarks, run under a display (xvfb-run for software rendering): the frame time of a
// course with a car and its HUD at 1280×720, and the start-up time to the first drawn frame.
// `bench_render --shot FILE [--car N] [--rim N] [--frames N] [--size WxH] [--showroom] [--offscreen] [--smooth]`
// only writes a screenshot.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "game/content/CarModels.h"
#include "game/content/CarVisual.h"
#include "game/course/CourseReader.h"
#include "game/scenes/CourseMeshes.h"
#include "game/course/CoursePath.h"
#include "game/scenes/Courses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the kernel started this process (10 ms resolution), or -1.
double secondsSinceProcessStart() {
    // The whole one-line file is read into a string first, because the command name in it can hold
    // spaces, so splitting on spaces from the start would miscount the fields.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search runs from the end because the command name may itself contain a closing
    // parenthesis. In "12 (a) b) S 1" only the last one ends the name.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // Field 22 (starttime) counted after the command name's closing parenthesis (field 2).
    std::size_t pos = close + 2;
    // pos starts on field 3, and each pass moves it just past the next space, so 19 passes bring
    // it to field 22.
    for (int field = 3; field < 22 && pos != std::string::npos; ++field) {
        pos = stat.find(' ', pos) + 1;
    }
    const double startTicks = std::strtod(stat.c_str() + pos, nullptr);
    timespec boot{};
    // The start time is counted from boot, so it has to be compared with a clock that also counts
    // from boot, time spent suspended included. The steady clock used elsewhere here need not
    // share that origin.
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
    // Start time is in clock ticks: at 100 ticks per second, 12345 ticks mean the process began
    // 123.45 s after boot.
    return now - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The host is built on a reference to the engine, so the engine is declared first: members are
// destroyed in reverse order, and the host goes before the engine it uses.
struct World {
    engine::Engine engine;
    std::unique_ptr<engine::WindowHost> host;
};
// Benchmark functions receive only their State, so they reach the window through this pointer. It
// refers to a local of main and is valid only while main runs.
World* gWorld = nullptr;
// Both figures are in seconds, and main fills them after the first frame, before the benchmark
// that reports them is registered.
double gStartupSinceMain = 0.0;
double gStartupSinceProcess = 0.0;

// Takes the sample nearest to rank p, without interpolating. The vector is passed by value because
// sorting reorders it, and the caller asks twice from the same samples. An empty vector returns
// early, since size() - 1 would wrap around.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    // Adding 0.5 before the cast rounds to the nearest index: 200 samples at p = 0.99 give 197.51,
    // so index 197. The clamp keeps the index inside the vector even for p outside 0 to 1.
    const auto i = static_cast<std::size_t>(std::clamp(p * static_cast<double>(v.size() - 1) + 0.5, 0.0,
                                                       static_cast<double>(v.size() - 1)));
    return v[i];
}

void BM_FrameTrackAndCar(benchmark::State& state) {
    // Each frame is timed separately because the library's own figure is a mean, which hides the
    // slow frames that the 99th percentile shows.
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        gWorld->host->runFrame();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["median_ms"] = percentile(times, 0.5) * 1e3;
    state.counters["p99_ms"] = percentile(times, 0.99) * 1e3;
    // Draw calls and triangles are read once after the loop, so they are not averages over the
    // timed frames.
    state.counters["draw_calls"] = gWorld->host->renderer()->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gWorld->host->renderer()->stats().triangles);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    // Measured once in main (a process starts only once); reported here with the other figures.
    for (auto _ : state) {
        // The loop does no work of its own; it hands the stored time to the library, which uses it
        // because the benchmark is registered with UseManualTime.
        state.SetIterationTime(gStartupSinceMain);
    }
    state.counters["since_main_ms"] = gStartupSinceMain * 1e3;
    // When the process start could not be read, the stored -1 s appears here as -1000 ms.
    state.counters["since_process_start_ms"] = gStartupSinceProcess * 1e3;
}

// Scene builders make these at load time (on the background loader for the menu).
void BM_BuildCarModel(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // Successive iterations step through the car models in turn, so the reported time is a
        // mean across models, not the cost of one.
        benchmark::DoNotOptimize(game::carModel(i++ % game::kCarModelCount));
    }
}

void BM_BuildRimStyles(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration builds every rim style, so the time is for the whole set. DoNotOptimize
        // keeps the compiler from dropping the unused results.
        for (int s = 0; s < game::kRimStyleCount; ++s) {
            benchmark::DoNotOptimize(game::rimModel(s, 0.34f, 0.24f));
        }
    }
}

// The whole road of level 1, piece by piece, as the gameplay scene builds it.
void BM_BuildCourseRoad(benchmark::State& state) {
    // Loading the file and building the path happen before the loop, so only the mesh building is
    // timed.
    const game::CourseLoad load = game::loadCourseFile(game::courseFile(1));
    if (!load.ok()) {
        state.SkipWithError(load.errorText().c_str());
        return;
    }
    const game::CoursePath path(*load.course);
    for (auto _ : state) {
        for (int i = 0; i < static_cast<int>(load.course->pieces.size()); ++i) {
            benchmark::DoNotOptimize(game::roadPieceMesh(*load.course, path, i));
        }
    }
    state.counters["pieces"] = static_cast<double>(load.course->pieces.size());
}

// The triangles of a level's whole road (argument: the level), drawn and collided with: what the
// rasteriser and the physics get from it, not a time.
void BM_RoadTriangles(benchmark::State& state) {
    const game::CourseLoad load = game::loadCourseFile(game::courseFile(static_cast<int>(state.range(0))));
    if (!load.ok()) {
        state.SkipWithError(load.errorText().c_str());
        return;
    }
    const game::CoursePath path(*load.course);
    std::size_t visual = 0, collision = 0;
    for (auto _ : state) {
        // The totals restart in each iteration; otherwise they would grow with the iteration
        // count.
        visual = collision = 0;
        for (int i = 0; i < static_cast<int>(load.course->pieces.size()); ++i) {
            const game::RoadMesh road = game::roadPieceMesh(*load.course, path, i);
            visual += road.visual->triangleCount();
            // Three indices make one triangle, so 36 indices count as 12.
            collision += road.collisionIndices.size() / 3;
        }
    }
    state.counters["triangles"] = static_cast<double>(visual);
    state.counters["collision_triangles"] = static_cast<double>(collision);
}

// The showroom: all ten cars in two rows of five on the first straight, each with another rim
// style. Returns the first.
engine::Object* addShowroomCars(engine::Scene& scene) {
    engine::Object* first = nullptr;
    for (int i = 0; i < game::kCarModelCount; ++i) {
        const game::CarModel m = game::carModel(i);
        // The modulo wraps the rim index, so it stays valid even with fewer styles than cars.
        game::CarVisual v = game::addCarVisual(scene, nullptr, m, game::makeCarMaterials(game::defaultCarPaint(i)),
                                               i % game::kRimStyleCount);
        const float x = i < 5 ? -2.4f : 2.4f;
        // Cars 0 to 4 stand at x = -2.4 and the rest at 2.4, with z running 30, 23, 16, 9, 2 along
        // each row. Car 7 has i % 5 = 2 and so lands at x = 2.4, z = 16.
        const float z = 30.0f - 7.0f * static_cast<float>(i % 5);
        v.root->transform().setPosition({x, engine::kDemoDeckY, z});
        // The two rows are turned by opposite angles about the vertical axis, 1.3 rad or roughly
        // 74 degrees each way.
        v.root->transform().setRotation(glm::angleAxis(i < 5 ? 1.3f : -1.3f, glm::vec3(0, 1, 0)));
        first = first == nullptr ? v.root : first;
    }
    return first;
}

// The engine's demo course with the game's cars: car `car` with rim style `rim` and the HUD, or
// the showroom seen from above one side.
void buildBenchScene(engine::Scene& scene, int car, int rim, bool showroom) {
    engine::DemoSceneOptions options;
    options.hud = !showroom;
    // The values are captured by copy, so the callback does not depend on this function's
    // parameters staying alive. In the showroom the position and rotation offered by the demo
    // scene are ignored, as the cars have their own layout.
    options.addCar = [car, rim, showroom](engine::Scene& s, const glm::vec3& position, const glm::quat& rotation) {
        if (showroom) {
            return addShowroomCars(s);
        }
        const game::CarMaterials materials = game::makeCarMaterials(game::defaultCarPaint(car));
        game::CarVisual v = game::addCarVisual(s, nullptr, game::carModel(car), materials, rim);
        v.root->transform().setPosition(position);
        v.root->transform().setRotation(rotation);
        return v.root;
    };
    const engine::DemoSceneObjects made = engine::renderDemoScene(scene, options);
    if (showroom) {
        const glm::vec3 eye(17.0f, engine::kDemoDeckY + 8.0f, 40.0f), target(0.0f, engine::kDemoDeckY + 0.4f, 18.0f);
        made.camera->transform().setPosition(eye);
        // The camera exists only once the demo scene is built, so it is re-aimed afterwards.
        // quatLookAt expects a unit direction, hence the normalize.
        made.camera->transform().setRotation(glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        made.camera->get<engine::Camera>()->fieldOfView = 42.0f;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so argument parsing and benchmark registration count towards the
    // start-up time.
    const auto mainStart = Clock::now();
    std::string shot;
    int car = 0, rim = 0, frames = 3, samples = 0, shadow = 2048;
    bool showroom = false;
    bool offscreen = false;
    bool smooth = false;
    int width = 1280, height = 720;
    // Arguments not recognised below are passed on to the benchmark library, which expects the
    // program name in the first slot. An option that needs a value but comes last also ends up
    // here.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (a == "--car" && i + 1 < argc) {
            car = std::atoi(argv[++i]);
        } else if (a == "--rim" && i + 1 < argc) {
            rim = std::atoi(argv[++i]);
        } else if (a == "--size" && i + 1 < argc) {
            // A size without the second number, such as "800", changes only the width and leaves
            // the height at 720.
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else if (a == "--smooth") {
            smooth = true;
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--showroom") {
            showroom = true;
        } else if (a == "--samples" && i + 1 < argc) {
            samples = std::atoi(argv[++i]);
        } else if (a == "--shadow" && i + 1 < argc) {
            shadow = std::atoi(argv[++i]);
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }

    World world;
    gWorld = &world;
    world.engine.app().setTargetFrameRate(0);
    // The scene must be registered under index 0 before loadSceneNow(0) asks for it further down.
    world.engine.scenes().registerScene(0, "demo", [car, rim, showroom](engine::Scene& s) {
        buildBenchScene(s, car, rim, showroom);
    });
    world.host = std::make_unique<engine::WindowHost>(
        world.engine, engine::WindowOptions{.width = width, .height = height, .vsync = false, .samples = samples, .shadowMapSize = shadow, .smoothEdges = smooth,
                                            .pauseOnFocusLoss = false,
                                            .sound = false, .allowOffscreen = offscreen});
    // These four build meshes without a window, so they are registered before create() and can
    // still run when it fails.
    benchmark::RegisterBenchmark("BM_BuildCarModel", BM_BuildCarModel)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BuildRimStyles", BM_BuildRimStyles)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BuildCourseRoad", BM_BuildCourseRoad)->Unit(benchmark::kMicrosecond);
    // One run per level from 1 to 10, with a single iteration, because the result is a count that
    // repeating would not change.
    benchmark::RegisterBenchmark("BM_RoadTriangles", BM_RoadTriangles)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);
    if (!world.host->create()) {
        std::fprintf(stderr, "bench_render: no window, so only the mesh benchmarks run (run under "
                             "xvfb-run -a -s \"-screen 0 1280x720x24\" for the frame figures)\n");
        if (!shot.empty()) {
            return 1;
        }
        // Initialize removes the flags it consumes and lowers the count through the pointer, so it
        // needs a variable of its own.
        int bargc = static_cast<int>(rest.size());
        benchmark::Initialize(&bargc, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // The exit code is 1 even though the mesh benchmarks ran, so a calling script can tell
        // that the frame figures are absent.
        return 1;
    }
    const auto created = Clock::now();
    world.engine.scenes().loadSceneNow(0);
    const auto built = Clock::now();
    world.host->runFrame();
    const auto firstFrame = Clock::now();
    engine::Log::info("bench", "start-up: window and GL {:.1f} ms, scene build {:.1f} ms, first frame {:.1f} ms",
                      std::chrono::duration<double>(created - mainStart).count() * 1e3,
                      std::chrono::duration<double>(built - created).count() * 1e3,
                      std::chrono::duration<double>(firstFrame - built).count() * 1e3);
    // The clock is read again after the log call, so this total is slightly more than the sum of
    // the three logged parts.
    gStartupSinceMain = std::chrono::duration<double>(Clock::now() - mainStart).count();
    gStartupSinceProcess = secondsSinceProcessStart();

    if (!shot.empty()) {
        // The first frame is already drawn, so the default of 3 runs two more; 0 or 1 runs none.
        world.host->runFrames(std::max(0, frames - 1));
        std::string error;
        if (!world.host->screenshot(shot, error)) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s (start-up %.1f ms since main, %.0f ms since process start)\n", shot.c_str(),
                    gStartupSinceMain * 1e3, gStartupSinceProcess * 1e3);
        return 0;
    }

    // Registered only now because both depend on the window and on the first frame already
    // measured. The frame benchmark runs for at least 3 s to collect enough samples for its
    // percentiles: at 10 ms a frame, about 300.
    benchmark::RegisterBenchmark("BM_StartupToFirstFrame", BM_StartupToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FrameTrackAndCar", BM_FrameTrackAndCar)->MinTime(3.0)->Unit(benchmark::kMillisecond);
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
