// Physics benchmarks: one fixed step of a car on a 2 km triangle-mesh track with 300 trigger
// volumes, a camera ray cast after a step, and how much faster than real time a headless run
// drives that track.
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kTrackLength = 2000.0f;  // m
constexpr float kSegment = 2.0f;         // m of road per quad
constexpr float kRoadHalfWidth = 6.0f;   // m
constexpr int kPieces = 20;              // track pieces, one mesh collider each, as levels build them
constexpr int kTriggers = 300;

struct TrackPoint {
    glm::vec3 position;
    glm::vec3 forward;
};

// A winding, rolling road: heading and height drift along it like a stunt course's.
std::vector<TrackPoint> centerLine() {
    std::vector<TrackPoint> line;
    glm::vec3 p(0.0f);
    const int n = static_cast<int>(kTrackLength / kSegment);
    for (int i = 0; i <= n; ++i) {
        const float s = static_cast<float>(i) * kSegment;
        const float heading = 0.5f * std::sin(6.2831853f * s / 700.0f) + 0.25f * std::sin(6.2831853f * s / 230.0f);
        const glm::vec3 f(std::sin(heading), 0.0f, -std::cos(heading));
        p.y = 4.0f * std::sin(6.2831853f * s / 500.0f);
        line.push_back({p, f});
        p += f * kSegment;
    }
    return line;
}

// Road surface and a low wall on each side, in kPieces meshes.
void buildTrack(engine::Scene& scene, const std::vector<TrackPoint>& line) {
    const std::size_t perPiece = (line.size() - 1) / kPieces;
    for (int piece = 0; piece < kPieces; ++piece) {
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> idx;
        const std::size_t first = static_cast<std::size_t>(piece) * perPiece;
        const std::size_t last = piece == kPieces - 1 ? line.size() - 1 : first + perPiece;
        for (std::size_t i = first; i <= last; ++i) {
            const glm::vec3 right = glm::normalize(glm::cross(line[i].forward, glm::vec3(0, 1, 0)));
            const glm::vec3 c = line[i].position;
            v.push_back(c - right * kRoadHalfWidth);
            v.push_back(c + right * kRoadHalfWidth);
            v.push_back(c - right * kRoadHalfWidth + glm::vec3(0, 1.2f, 0));
            v.push_back(c + right * kRoadHalfWidth + glm::vec3(0, 1.2f, 0));
        }
        for (std::uint32_t k = 0; k + 1 <= static_cast<std::uint32_t>(last - first); ++k) {
            const std::uint32_t a = 4 * k;
            const std::uint32_t b = a + 4;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});              // road
            idx.insert(idx.end(), {a, b, a + 2, b, b + 2, a + 2});              // left wall
            idx.insert(idx.end(), {a + 1, a + 3, b + 1, b + 1, a + 3, b + 3});  // right wall
        }
        scene.createObject("Piece" + std::to_string(piece)).add<engine::MeshCollider>().setMesh(std::move(v), std::move(idx));
    }
}

// What a coin or checkpoint does on contact, reduced to counting.
class TriggerCounter : public engine::Component {
public:
    int entered = 0;
    void onTriggerEnter(engine::Collider& /*other*/) override { ++entered; }
};

void buildTriggers(engine::Scene& scene, const std::vector<TrackPoint>& line) {
    for (int t = 0; t < kTriggers; ++t) {
        const std::size_t i = static_cast<std::size_t>((t + 0.5f) * static_cast<float>(line.size() - 1) / kTriggers);
        engine::Object& o = scene.createObject("Coin" + std::to_string(t));
        o.transform().setPosition(line[i].position + glm::vec3(0, 1.0f, 0));
        o.add<engine::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
        o.add<TriggerCounter>();
    }
}

// Steers at a point some way ahead on the center line and holds a cruising speed.
class Autopilot : public engine::Component {
public:
    const std::vector<TrackPoint>* line = nullptr;
    vehicle::CarController* car = nullptr;
    float cruise = 32.0f;  // m/s
    std::size_t next = 0;
    int laps = 0;

    void fixedUpdate() override {
        const glm::vec3 p = car->transform().position();
        while (next + 1 < line->size() && glm::dot((*line)[next].position - p, (*line)[next].forward) < 0.0f) {
            ++next;
        }
        if (next + 12 >= line->size()) {
            // End of the road: back to the start, as a restart would.
            car->teleport((*line)[2].position, glm::quat(1, 0, 0, 0));
            next = 0;
            ++laps;
            return;
        }
        const glm::vec3 target = (*line)[next + 8].position;
        const glm::vec3 to = glm::normalize(glm::vec3(target.x - p.x, 0.0f, target.z - p.z));
        const glm::vec3 f = car->transform().forward();
        const float side = glm::dot(glm::cross(glm::vec3(f.x, 0, f.z), to), glm::vec3(0, -1, 0));
        vehicle::DriveInputs in;
        in.steering = std::clamp(2.5f * side, -1.0f, 1.0f);
        const float v = car->forwardSpeed();
        in.throttle = v < cruise ? 1.0f : 0.0f;
        in.brake = v > cruise + 4.0f ? 0.5f : 0.0f;
        car->setInputs(in);
    }
};

struct TrackScene {
    engine::Engine engine;
    std::vector<TrackPoint> line = centerLine();
    vehicle::CarController* car = nullptr;
    Autopilot* pilot = nullptr;

    TrackScene() {
        engine.scenes().registerScene(0, "track", [this](engine::Scene& s) {
            buildTrack(s, line);
            buildTriggers(s, line);
            vehicle::CarSettings settings;
            const auto cars = vehicle::loadCarSettings(SKYRAMP_DATA_DIR "/cars.json");
            if (cars.size() > 1) {
                settings = cars[1];  // the sedan, a middle-of-the-range car
            }
            vehicle::CarParts parts = vehicle::buildCar(s, settings, "Car");
            parts.root->transform().setPosition(line[2].position);
            parts.controller->inputSource = vehicle::InputSource::Script;
            car = parts.controller;
            pilot = &parts.root->add<Autopilot>();
            pilot->line = &line;
            pilot->car = car;
        });
        engine.scenes().loadSceneNow(0);
    }
    float travelled() const { return static_cast<float>(pilot->next) * kSegment + static_cast<float>(pilot->laps) * kTrackLength; }
};

// One fixed step: every component's fixedUpdate, the Bullet substeps, write-back and contact events.
void BM_FixedStepCarOnTrack(benchmark::State& state) {
    TrackScene t;
    engine::Scene& scene = *t.engine.activeScene();
    for (int i = 0; i < 100; ++i) {
        t.engine.frame(engine::Time::kFixedStep);  // under way before timing starts
    }
    for (auto _ : state) {
        scene.runFixedStep(engine::Time::kFixedStep);
    }
    state.counters["objects"] = scene.system<engine::PhysicsWorld>().objectCount();
    state.counters["m_driven"] = t.travelled();
    state.counters["speed_mps"] = t.car->speed();
}
BENCHMARK(BM_FixedStepCarOnTrack)->Unit(benchmark::kMicrosecond);

// The follow camera's ray from behind and above the car to it, cast once after each step as the
// camera does each frame: the query's own sync must cost nothing when only the car moved.
void BM_CameraRayAfterStep(benchmark::State& state) {
    TrackScene t;
    engine::Scene& scene = *t.engine.activeScene();
    auto& world = scene.system<engine::PhysicsWorld>();
    for (int i = 0; i < 100; ++i) {
        t.engine.frame(engine::Time::kFixedStep);
    }
    engine::RaycastFilter filter;
    filter.ignore = t.car->object().get<engine::Rigidbody>();
    const std::uint64_t pushedBefore = world.boundsPushed();
    long rays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.runFixedStep(engine::Time::kFixedStep);
        const glm::vec3 target = t.car->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 eye = target - t.car->transform().forward() * 6.0f + glm::vec3(0.0f, 2.5f, 0.0f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.raycast(target, eye - target, glm::length(eye - target), filter));
        ++rays;
    }
    state.counters["pushed_per_ray"] =
        rays > 0 ? static_cast<double>(world.boundsPushed() - pushedBefore) / static_cast<double>(rays) : 0.0;
}
BENCHMARK(BM_CameraRayAfterStep)->Unit(benchmark::kMicrosecond);

// The scene's first sync, which builds every piece's tree and internal-edge map: one after another
// (argument 1) or side by side on the CPUs the process may use (0).
void BM_FirstSyncTrack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TrackScene>();
        auto& world = t->engine.activeScene()->system<engine::PhysicsWorld>();
        world.setShapeThreads(static_cast<unsigned>(state.range(0)));
        state.ResumeTiming();
        world.sync();
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSyncTrack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A headless run at 60 frames per second of game time: 60 simulated seconds per iteration.
void BM_HeadlessDriveOnTrack(benchmark::State& state) {
    constexpr double kSimulated = 60.0;  // s
    float driven = 0.0f;
    int entered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TrackScene>();
        engine::HeadlessHost host(t->engine, 60.0);
        host.runFrames(1);  // the level is loaded: track shapes built, car on its wheels
        state.ResumeTiming();
        host.runSeconds(kSimulated);
        state.PauseTiming();
        driven = t->travelled();
        entered = 0;
        for (TriggerCounter* c : t->engine.activeScene()->findComponents<TriggerCounter>()) {
            entered += c->entered;
        }
        t.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(kSimulated * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["m_driven"] = driven;
    state.counters["triggers_entered"] = entered;
}
BENCHMARK(BM_HeadlessDriveOnTrack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
