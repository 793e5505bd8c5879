// The ghost car in the real gameplay scene: built from the kept run the settings choose, drawing
// only, its timeline given to the run's splits and its place to the progress bar; "race the new
// ghost" retries with the best.
#include "LevelTestSupport.h"
#include "game/menu/KeyTapSupport.h"
#include "game/replay/GhostTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/level/GamePlay.h"
#include "game/level/GhostCar.h"
#include "game/level/LevelAutomation.h"
#include "game/replay/AuthorRuns.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunDigests.h"
#include "game/scenes/GameSetup.h"
#include "game/settings/GhostSettings.h"
#include "game/course/CourseTrack.h"
#include "game/level/TimerSeconds.h"
#include "game/trial/ProgressBar.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TrialRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <unistd.h>

namespace {

// Level 1's kept best: car 3 standing 5 m ahead of the origin, then driving on along -Z.
game::Replay keptBest() {
    std::vector<game::PoseSample> poses;
    for (int k = 0; k < 4; ++k) {
        poses.push_back({{3.0f, 32.0f, -5.0f - 5.0f * static_cast<float>(k)}, {1.0f, 0.0f, 0.0f, 0.0f}});
    }
    return ghosttest::keptRun(3, 0, 99, std::move(poses));
}

// The game on a profile file in a folder of its own, with the kept best written beside it.
struct GhostWorld {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("skyramp-ghost-scene-" + std::to_string(::getpid()));
    std::optional<engine::KeyValueStore> store;
    engine::Engine engine;
    std::optional<engine::HeadlessHost> host;

    explicit GhostWorld(const game::GhostSettings& settings) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.emplace(dir / "profile.db");
        engine::KeyValueStore::setCurrent(&*store);
        leveltest::resetCarriedValues(1, 1);
        settings.store();
        std::string error;
        EXPECT_TRUE(game::writeReplayFile(game::bestReplayPath(1), keptBest(), error)) << error;
        game::installGame(engine);
        host.emplace(engine);
    }
    ~GhostWorld() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    void start() {
        game::startLevelDirectly(engine, 1, 1);
        host->runFrames(3);
    }
    engine::Object* ghost() { return engine.activeScene()->findPath("Ghost"); }
};

TEST(GhostInPlay, DrivesTheKeptBestAsDrawingOnlyAndGivesTheRunItsTimeline) {
    GhostWorld w({true, game::GhostSource::Best});
    w.start();
    engine::Object* ghost = w.ghost();
    ASSERT_NE(ghost, nullptr);
    // Drawing only: nothing to collide with, no body, no sound; see-through and shadowless.
    EXPECT_EQ(ghost->getInChildren<engine::Collider>(), nullptr);
    EXPECT_EQ(ghost->getInChildren<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(ghost->getInChildren<engine::AudioSource>(), nullptr);
    const auto* body = ghost->getInChildren<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->material()->transparent);
    EXPECT_FALSE(body->material()->castsShadows);
    EXPECT_LT(body->material()->color().a, 0.5f);
    // Before "go" it stands at its first sample; the run's splits compare to it.
    EXPECT_EQ(ghost->transform().position(), glm::vec3(3.0f, 32.0f, -5.0f));
    ASSERT_NE(game::trial::TrialRun::Instance, nullptr);
    ASSERT_NE(game::trial::TrialRun::Instance->ghost, nullptr);
    EXPECT_FLOAT_EQ(game::trial::TrialRun::Instance->ghost->finishTime(), 2.0f);
}

// The progress bar's pale marker shows where the ghost is, not where a record of 1000 s would be.
TEST(GhostInPlay, TheProgressBarsSecondMarkerFollowsTheGhost) {
    GhostWorld w({true, game::GhostSource::Best});
    game::trial::RunRecord slow;
    slow.best = 1000.0;
    slow.splits = {1000.0};
    game::trial::RecordBook::write(1, game::courseDigest(1), slow);
    w.start();
    game::GamePlay::Instance->skip();
    for (int i = 0; i < 60 * 20 && !game::TimerSeconds::timerIsRunning; ++i) {
        w.host->runFrame();
    }
    w.host->runSeconds(1.8);  // the ghost drives 5 m each 0.5 s from 5 m ahead
    engine::Scene& scene = *w.engine.activeScene();
    const auto* bar = scene.findPath("HUD/Progress")->get<game::trial::ProgressBar>();
    const auto* track = scene.findComponent<game::CourseTrack>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(track, nullptr);
    const engine::Object* marker = scene.findPath("HUD/Progress/Best");
    ASSERT_TRUE(marker->activeSelf());
    const auto at = [&](float distance) { return (bar->fraction(distance) - 0.5f) * bar->width; };
    const float ghostX = at(track->path().nearestDistance(w.ghost()->transform().position()));
    const float recordX = at(track->startDistance());
    ASSERT_GT(std::abs(ghostX - recordX), 2.0f) << "the ghost stands apart from the record's place";
    EXPECT_NEAR(marker->transform().localPosition().x, ghostX, 0.5f);
}

TEST(GhostInPlay, TheSettingsChooseWhetherAndWhoseRunDrives) {
    {
        GhostWorld w({false, game::GhostSource::Best});
        w.start();
        EXPECT_EQ(w.ghost(), nullptr) << "ghost off";
        EXPECT_EQ(game::trial::TrialRun::Instance->ghost, nullptr);
    }
    // "author" with none kept: no ghost in this run, and the author's run is asked for once.
    GhostWorld w({true, game::GhostSource::Author});
    std::vector<std::filesystem::path> asked;
    w.engine.system<game::AuthorRuns>().record = [&asked](int level, const std::filesystem::path& file) {
        EXPECT_EQ(level, 1);
        asked.push_back(file);
        return true;
    };
    w.start();
    EXPECT_EQ(w.ghost(), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], game::authorReplayPath(1));
    EXPECT_EQ(asked[0].filename(), "level-01-author.skyreplay");
    // Once it is kept, the next run races it.
    std::string error;
    ASSERT_TRUE(game::writeReplayFile(game::authorReplayPath(1), keptBest(), error)) << error;
    game::GamePlay::Instance->QuickRetry();
    w.host->runFrames(3);
    EXPECT_NE(w.ghost(), nullptr);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(GhostInPlay, RaceTheNewGhostRetriesWithTheBestWhateverTheSettings) {
    GhostWorld w({false, game::GhostSource::Author});
    w.start();
    ASSERT_EQ(w.ghost(), nullptr);
    engine::Object* race = w.engine.activeScene()->findPath("LevelCompletePanel/RaceGhost");
    ASSERT_NE(race, nullptr);
    EXPECT_FALSE(race->activeSelf()) << "shown only after a new record";
    // The complete panel as a new record shows it; the keys reach the button and press it.
    w.engine.activeScene()->findPath("LevelCompletePanel")->setActive(true);
    race->setActive(true);
    w.host->runFrames(1);
    for (int i = 0; i < 8 && keytest::focusedPath(w.engine) != race->path(); ++i) {
        keytest::tap(w.engine, *w.host, i < 4 ? "Down" : "Left");
    }
    ASSERT_EQ(keytest::focusedPath(w.engine), race->path());
    keytest::tap(w.engine, *w.host, "Return");
    w.host->runFrames(3);
    ASSERT_NE(w.ghost(), nullptr);
    EXPECT_EQ(w.ghost()->get<game::GhostCar>()->track->car(), 3);
    // Only that one retry: the next run goes by the settings again.
    EXPECT_FALSE(game::GhostCar::nextRunRacesBest);
    game::GamePlay::Instance->QuickRetry();
    w.host->runFrames(3);
    EXPECT_EQ(w.ghost(), nullptr);
}

}  // namespace
