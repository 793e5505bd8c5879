// A run is a function of its start and its inputs: level 1 driven by the autopilot, recorded, and
// replayed in a fresh engine at another frame rate gives the same car pose, bit for bit, before
// every physics step, and the same finish step.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/replay/ReplayDeck.h"
#include "game/replay/ReplayRun.h"
#include "game/replay/RunRecorder.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Notes the car's pose before every physics step, indexed by the recorder's step.
class PoseProbe : public engine::Component {
public:
    game::RunRecorder* recorder = nullptr;
    std::vector<std::vector<float>> poses;  // [step] = position xyz, rotation wxyz; empty: not seen

    void fixedUpdate() override {
        if (recorder == nullptr || recorder->steps() == 0) {
            return;
        }
        const auto step = static_cast<std::size_t>(recorder->steps() - 1);
        poses.resize(std::max(poses.size(), step + 1));
        const glm::vec3 p = transform().position();
        const glm::quat q = transform().rotation();
        poses[step] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    }
};

struct Drive {
    game::Replay run;                       // what the recorder recorded (recorded runs)
    std::vector<std::vector<float>> poses;  // every step's pose
    game::PlaybackVerdict verdict = game::PlaybackVerdict::Playing;
    std::string message;
};

// An engine of its own at `fps` with a profile in memory, as a fresh process starts.
struct FreshEngine {
    engine::KeyValueStore memory{std::filesystem::path{}};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessHost> host;

    explicit FreshEngine(double fps) {
        engine::KeyValueStore::setCurrent(&memory);
        engine = std::make_unique<engine::Engine>();
        game::installGame(*engine);
        host = std::make_unique<engine::HeadlessHost>(*engine, fps);
    }
    ~FreshEngine() {
        host.reset();
        engine.reset();  // its scenes end while the memory profile is still in place
        engine::KeyValueStore::setCurrent(nullptr);
    }
};

// Level 1 in car 1 on a fresh engine at `fps`: the autopilot drives, or `replay` does.
Drive driveLevelOne(double fps, const std::optional<game::Replay>& replay) {
    FreshEngine fresh(fps);
    engine::Engine& engine = *fresh.engine;
    engine::HeadlessHost& host = *fresh.host;
    Drive d;
    std::string error;
    if (replay) {
        EXPECT_TRUE(game::startReplay(host, *replay, error)) << error;
    } else {
        EXPECT_TRUE(game::startLevelDirectly(engine, 1, 1));
        host.runFrames(2);
        EXPECT_NE(game::GamePlay::Instance, nullptr);
        if (game::GamePlay::Instance != nullptr) {
            game::GamePlay::Instance->skip();
            game::Autopilot::engage(*engine.activeScene());
        }
    }
    vehicle::CarController* car =
        engine.activeScene() != nullptr ? vehicle::CarController::findPlayer(*engine.activeScene()) : nullptr;
    game::RunRecorder* recorder = car != nullptr ? car->object().get<game::RunRecorder>() : nullptr;
    EXPECT_NE(recorder, nullptr);
    if (recorder == nullptr) {
        return d;
    }
    PoseProbe& probe = car->object().add<PoseProbe>();
    probe.recorder = recorder;
    const game::ReplayPlayback* playback = nullptr;
    for (long i = 0; i < static_cast<long>(200.0 * fps); ++i) {
        host.runFrame();
        playback = engine.system<game::ReplayDeck>().playback();
        if (replay ? playback != nullptr && playback->over() : recorder->run().finishStep >= 0) {
            break;
        }
    }
    d.run = recorder->run();
    d.poses = probe.poses;
    if (replay && playback != nullptr) {
        d.verdict = playback->verdict();
        d.message = playback->message();
    }
    return d;
}

// The first step whose pose differs between the two drives, -1 when none does up to `last`.
long firstDifference(const Drive& a, const Drive& b, long last) {
    for (long s = 0; s <= last; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (i >= a.poses.size() || i >= b.poses.size() || a.poses[i].empty() || b.poses[i].empty() ||
            std::memcmp(a.poses[i].data(), b.poses[i].data(), 7 * sizeof(float)) != 0) {
            return s;
        }
    }
    return -1;
}

struct Rates {
    double recordFps;
    double replayFps;
};

void PrintTo(const Rates& r, std::ostream* os) { *os << r.recordFps << " fps recorded, " << r.replayFps << " fps replayed"; }

class Determinism : public ::testing::TestWithParam<Rates> {};

TEST_P(Determinism, AReplayInAFreshEngineRepeatsTheRunBitForBit) {
    engine::Log::setEcho(false);
    const Drive recorded = driveLevelOne(GetParam().recordFps, std::nullopt);
    ASSERT_TRUE(recorded.run.finished()) << "the autopilot finishes level 1";
    ASSERT_EQ(recorded.run.inputs.size(), static_cast<std::size_t>(recorded.run.finishStep + 1));
    const Drive replayed = driveLevelOne(GetParam().replayFps, recorded.run);
    EXPECT_EQ(replayed.verdict, game::PlaybackVerdict::Reproduced) << replayed.message;
    EXPECT_EQ(firstDifference(recorded, replayed, recorded.run.finishStep), -1) << "first step whose pose differs";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Determinism, ::testing::Values(Rates{30.0, 144.0}, Rates{144.0, 30.0}, Rates{50.0, 50.0}),
                         [](const auto& info) {
                             return "Record" + std::to_string(static_cast<int>(info.param.recordFps)) + "Replay" +
                                    std::to_string(static_cast<int>(info.param.replayFps));
                         });

}  // namespace
