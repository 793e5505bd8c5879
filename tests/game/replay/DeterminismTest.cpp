// A run is a function of its start and its inputs: level 1 driven by the autopilot, recorded, and
// replayed in a fresh engine at another frame rate gives the same car pose, bit for bit, before
// every physics step, and the same finish step. With a ghost driving along (the run kept as the
// best on a profile file), the replay is the same still, the kept best carries the trial's time,
// and the replay's trial times the finish at that time exactly.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioSource.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/level/LevelAutomation.h"
#include "game/level/GhostCar.h"
#include "game/replay/ReplayDeck.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStore.h"
#include "game/trial/TrialRun.h"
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

#include <unistd.h>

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
    std::optional<double> trialFinish;  // the run time the trial took at the finish
    bool ghostDrove = false;            // a ghost car was in the scene, drawing only
};

// An engine of its own at `fps` with a profile in memory (or in the file `profile`), as a fresh process starts.
struct FreshEngine {
    engine::KeyValueStore memory;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessHost> host;

    explicit FreshEngine(double fps, const std::filesystem::path& profile = {}) : memory(profile) {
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

// The ghost is drawing only: nothing under it collides, moves by physics or sounds.
bool drawingOnly(const engine::Object& ghost) {
    return ghost.getInChildren<engine::Collider>() == nullptr && ghost.getInChildren<engine::Rigidbody>() == nullptr &&
           ghost.getInChildren<engine::AudioSource>() == nullptr && ghost.get<game::GhostCar>() != nullptr;
}

// Level 1 in car 1 on a fresh engine at `fps`: the autopilot drives, or `replay` does.
Drive driveLevelOne(double fps, const std::optional<game::Replay>& replay, const std::filesystem::path& profile = {}) {
    FreshEngine fresh(fps, profile);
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
    const engine::Object* ghost = engine.activeScene()->findPath("Ghost");
    d.ghostDrove = ghost != nullptr && drawingOnly(*ghost);
    const game::ReplayPlayback* playback = nullptr;
    for (long i = 0; i < static_cast<long>(200.0 * fps); ++i) {
        host.runFrame();
        playback = engine.system<game::ReplayDeck>().playback();
        if (replay ? playback != nullptr && playback->over() : recorder->run().finishStep >= 0) {
            break;
        }
    }
    // The trial times the finish a step or so after the finish volume is touched.
    for (int i = 0; i < 30 && !profile.empty(); ++i) {
        host.runFrame();
    }
    if (const game::trial::TrialRun* trial = game::trial::TrialRun::Instance) {
        d.trialFinish = trial->clock().finishTime();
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
    bool ghost = false;  // on a profile file: the run is kept as the best and its ghost drives the replay
};

void PrintTo(const Rates& r, std::ostream* os) {
    *os << r.recordFps << " fps recorded, " << r.replayFps << " fps replayed" << (r.ghost ? ", with its ghost" : "");
}

// A profile file in a folder of its own, removed again.
struct ProfileFolder {
    std::filesystem::path dir;
    explicit ProfileFolder(bool make) {
        if (make) {
            dir = std::filesystem::temp_directory_path() / ("skyramp-determinism-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }
    }
    ~ProfileFolder() {
        if (!dir.empty()) {
            std::filesystem::remove_all(dir);
        }
    }
    std::filesystem::path profile() const { return dir.empty() ? dir : dir / "profile.db"; }
};

class Determinism : public ::testing::TestWithParam<Rates> {};

TEST_P(Determinism, AReplayInAFreshEngineRepeatsTheRunBitForBit) {
    engine::Log::setEcho(false);
    const ProfileFolder folder(GetParam().ghost);
    const Drive recorded = driveLevelOne(GetParam().recordFps, std::nullopt, folder.profile());
    ASSERT_TRUE(recorded.run.finished()) << "the autopilot finishes level 1";
    // Recorded on past the finish trigger until the trial timed the finish (a step or so later).
    ASSERT_GE(recorded.run.inputs.size(), static_cast<std::size_t>(recorded.run.finishStep + 1));
    if (GetParam().ghost) {
        // The kept best is this run, with the trial's run time beside it (the record's, not the steps').
        std::string error;
        const std::filesystem::path best = folder.dir / "replays" / "level-01-best.skyreplay";
        const std::optional<game::Replay> kept = game::readReplayFile(best, error);
        ASSERT_TRUE(kept.has_value()) << error;
        EXPECT_EQ(kept->finishStep, recorded.run.finishStep);
        const std::optional<game::RunTimes> times = game::readRunTimes(game::runTimesPath(best), error);
        ASSERT_TRUE(times.has_value()) << error;
        ASSERT_TRUE(recorded.trialFinish.has_value());
        EXPECT_DOUBLE_EQ(times->finish, *recorded.trialFinish);
    }
    const Drive replayed = driveLevelOne(GetParam().replayFps, recorded.run, folder.profile());
    EXPECT_EQ(replayed.ghostDrove, GetParam().ghost);
    EXPECT_EQ(replayed.verdict, game::PlaybackVerdict::Reproduced) << replayed.message;
    EXPECT_EQ(firstDifference(recorded, replayed, recorded.run.finishStep), -1) << "first step whose pose differs";
    if (GetParam().ghost) {
        // The steps between the trigger and the gate drive as recorded: the trial's time to the last bit.
        ASSERT_TRUE(replayed.trialFinish.has_value());
        EXPECT_EQ(*replayed.trialFinish, *recorded.trialFinish);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Determinism, ::testing::Values(Rates{30.0, 144.0}, Rates{144.0, 30.0, true}, Rates{50.0, 50.0}),
                         [](const auto& info) {
                             return "Record" + std::to_string(static_cast<int>(info.param.recordFps)) + "Replay" +
                                    std::to_string(static_cast<int>(info.param.replayFps)) +
                                    (info.param.ghost ? "WithGhost" : "");
                         });

}  // namespace

namespace {

// The autopilot presses the same controls a player does (the nitro through its meter); driven at
// 30 and at 144 frames per second it makes the same run, step for step.
TEST(Determinism, TheSameDriverMakesTheSameRunAtAnyFrameRate) {
    engine::Log::setEcho(false);
    const Drive slow = driveLevelOne(30.0, std::nullopt);
    const Drive fast = driveLevelOne(144.0, std::nullopt);
    ASSERT_TRUE(slow.run.finished());
    EXPECT_EQ(slow.run.finishStep, fast.run.finishStep);
    EXPECT_EQ(firstDifference(slow, fast, slow.run.finishStep), -1) << "first step whose pose differs";
}

}  // namespace

namespace {

// Steps a full nitro meter boosts for, held from the clock's start on level 1 at `fps`.
int fullMeterSteps(double fps) {
    FreshEngine fresh(fps);
    engine::Engine& engine = *fresh.engine;
    game::startLevelDirectly(engine, 1, 1);
    fresh.host->runFrames(2);
    if (game::GamePlay::Instance == nullptr) {
        return -1;
    }
    game::GamePlay::Instance->skip();
    for (int i = 0; i < 60 * fps && !game::TimerSeconds::timerIsRunning; ++i) {
        fresh.host->runFrame();
    }
    vehicle::CarController* car = vehicle::CarController::findPlayer(*engine.activeScene());
    engine::Object* nitro = engine.activeScene()->findPath("CarCanvas/Nitro");
    if (car == nullptr || nitro == nullptr) {
        return -1;
    }
    car->body()->setKinematic(true);  // boosting in place
    game::healthbar::health = 100.0f;
    fresh.host->runFrame();  // the control is usable once the meter shows a filling
    engine.system<engine::EventSystem>().press(*nitro);
    int steps = 0;
    auto* recorder = car->object().get<game::RunRecorder>();
    const int from = recorder->steps();
    for (int i = 0; i < 60 * fps && game::healthbar::noZ; ++i) {
        fresh.host->runFrame();
        steps = recorder->steps() - from;
    }
    return steps;
}

// The meter drained once a frame, so a full one boosted for 33 s at 30 frames per second and 7 s at 144.
TEST(Determinism, AFullNitroMeterLastsTheSameStepsAtAnyFrameRate) {
    engine::Log::setEcho(false);
    const int slow = fullMeterSteps(30.0);
    const int fast = fullMeterSteps(144.0);
    EXPECT_GT(slow, 800);
    // The meter empties in a step; the frame that holds it ends a few steps later at 30 fps.
    EXPECT_NEAR(slow, fast, 2);
    EXPECT_NEAR(fast, 834, 2) << "16.7 s of boost";
}

}  // namespace
