// The replay viewer on a run of level 1 that the autopilot drove in this process against a
// slower record (one drive per test process, kept beside a profile file in a temporary folder):
// seeks land on the checkpoint's step with the pose of the uninterrupted replay, a step is one
// physics step, speeds change how many steps a frame holds and never the steps, the splits and the
// time are the run's as driven, the cameras cycle, mismatched replays and runs resumed at a
// checkpoint are refused with a message, and the results panel and the level map open the viewer by keys.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/level/TimerSeconds.h"
#include "game/menu/LevelMapReplays.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileStore.h"
#include "game/replay/OrbitCamera.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/ReplayViewer.h"
#include "game/replay/RunDigests.h"
#include "game/replay/RunRecorder.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using game::ReplayViewer;
using game::ViewerCamera;

struct Pose {
    float v[7] = {};
    bool operator==(const Pose& o) const { return std::memcmp(v, o.v, sizeof(v)) == 0; }
};

// Notes each split the HUD shows, as the player reads it.
class SplitProbe : public engine::Component {
public:
    engine::Text* text = nullptr;  // HUD/Split
    std::vector<std::string>* seen = nullptr;
    void update() override {
        const bool shown = text->object().activeInHierarchy();
        if (shown && (!shown_ || text->text != last_)) {
            seen->push_back(text->text);
        }
        shown_ = shown;
        last_ = text->text;
    }

private:
    bool shown_ = false;
    std::string last_;
};

class ReplayViewerTest : public ::testing::Test {
protected:
    static std::filesystem::path dir() {
        return std::filesystem::temp_directory_path() / ("skyramp-viewer-test-" + std::to_string(::getpid()));
    }

    // Level 1, car 1, against a record of 45 s (its one checkpoint at 20 s), the autopilot to the
    // finish and on until the results panel shows.
    static void SetUpTestSuite() {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        store = std::make_unique<engine::KeyValueStore>(dir() / "p.db");
        engine::KeyValueStore::setCurrent(store.get());
        game::trial::RunRecord slower;
        slower.best = 45.0;
        slower.splits = {20.0, 45.0};
        slower.car = 2;
        game::trial::RecordBook::write(1, game::courseDigest(1), slower);
        eng = std::make_unique<engine::Engine>();
        game::installGame(*eng);
        host = std::make_unique<engine::HeadlessHost>(*eng, 60.0);
        ASSERT_TRUE(game::startLevelDirectly(*eng, 1, 1));
        host->runFrames(2);
        ASSERT_NE(game::GamePlay::Instance, nullptr);
        game::GamePlay::Instance->skip();
        probeSplits(drivenSplits);
        game::Autopilot::engage(*eng->activeScene());
        const bool shown = runUntil([] { return active("LevelCompletePanel"); }, 100 * 60);
        ASSERT_TRUE(shown) << "the autopilot's run never reached the results panel";
        drivenFinish = *game::trial::TrialRun::Instance->clock().finishTime();
    }
    static void probeSplits(std::vector<std::string>& seen) {
        auto& probe = eng->activeScene()->createObject("SplitProbe").add<SplitProbe>();
        probe.text = find("HUD/Split")->get<engine::Text>();
        probe.seen = &seen;
    }
    static void TearDownTestSuite() {
        host.reset();
        eng.reset();
        engine::KeyValueStore::setCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir());
    }

    static bool runUntil(const std::function<bool()>& done, long frames) {
        for (long i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            host->runFrame();
        }
        return done();
    }
    static engine::Object* find(const char* path) {
        return eng->activeScene() != nullptr ? eng->activeScene()->findPath(path) : nullptr;
    }
    static bool active(const char* path) {
        engine::Object* o = find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // A key tapped for one frame, as the window would report it.
    static void tap(const char* key) {
        eng->input().setKey(key, true);
        host->runFrame();
        eng->input().setKey(key, false);
        host->runFrame();
    }
    static void pressFocused(engine::Object* widget) {
        ASSERT_NE(widget, nullptr);
        host->runFrame();  // the navigator takes up the panel's widgets
        eng->system<engine::FocusNavigator>().setFocus(widget);
        tap("Return");
    }

    static ReplayViewer* viewer() { return ReplayViewer::Instance; }
    // Opens the viewer on the kept best run and waits until it plays from the start, the
    // checkpoints found.
    static ReplayViewer& watchBest() {
        std::string error;
        EXPECT_TRUE(eng->system<game::ViewerSession>().watchKept(1, true, game::ViewerEntry::LevelMap, error)) << error;
        const bool ready = runUntil([] { return viewer() != nullptr && eng->system<game::ViewerSession>().carry.scanned; },
                                    600);
        EXPECT_TRUE(ready);
        return *viewer();
    }
    static Pose pose(const ReplayViewer& v) {
        const auto& t = v.recorder->object().transform();
        return {{t.position().x, t.position().y, t.position().z, t.rotation().w, t.rotation().x, t.rotation().y,
                 t.rotation().z}};
    }
    // Runs frames until a seek has landed (a seek back changes the scene at the end of the next frame).
    static void settle() {
        host->runFrame();
        runUntil([] { return viewer() != nullptr && !viewer()->seeking() && eng->pendingStepFrames() == 0; }, 600);
        host->runFrame();
    }

    static inline std::vector<std::string> drivenSplits;  // as the HUD showed them in the drive
    static inline double drivenFinish = 0.0;               // the trial's time of the drive
    static inline std::unique_ptr<engine::KeyValueStore> store;
    static inline std::unique_ptr<engine::Engine> eng;
    static inline std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(ReplayViewerTest, WatchReplayOnTheResultsPanelOpensThisRunAndEscapeLeavesForTheLevelMap) {
    std::string error;
    const std::optional<game::Replay> last = game::readReplayFile(game::lastReplayPath(1), error);
    ASSERT_TRUE(last.has_value()) << error;
    ASSERT_TRUE(active("LevelCompletePanel/WatchReplay"));
    pressFocused(find("LevelCompletePanel/WatchReplay"));
    ASSERT_TRUE(runUntil([] { return viewer() != nullptr; }, 600));
    EXPECT_EQ(game::encodeReplay(eng->system<game::ViewerSession>().replay()), game::encodeReplay(*last));
    EXPECT_EQ(eng->system<game::ViewerSession>().entry(), game::ViewerEntry::Results);
    settle();
    tap("Escape");
    ASSERT_TRUE(runUntil([] { return active("MainMenu/LevelMap"); }, 600));
    EXPECT_EQ(viewer(), nullptr);
}

TEST_F(ReplayViewerTest, TheLevelMapsBestButtonOpensTheBestRunByKeys) {
    eng->scenes().loadScene(game::kMenuScene);
    host->runFrame();  // the menu switches in at the end of the frame (one may be showing already)
    ASSERT_TRUE(runUntil([] { return find("MainMenu") != nullptr; }, 600));
    eng->activeScene()->findComponent<game::MainMenu>()->MenuSelection("Levels");
    ASSERT_TRUE(runUntil([] { return active("MainMenu/LevelMap/Level1/WatchBest"); }, 10));
    EXPECT_TRUE(active("MainMenu/LevelMap/Level1/WatchLast"));
    EXPECT_FALSE(active("MainMenu/LevelMap/Level2/WatchBest"));  // no run of level 2 kept
    pressFocused(find("MainMenu/LevelMap/Level1/WatchBest"));
    ASSERT_TRUE(runUntil([] { return viewer() != nullptr; }, 600));
    EXPECT_EQ(eng->system<game::ViewerSession>().entry(), game::ViewerEntry::LevelMap);
}

TEST_F(ReplayViewerTest, SeeksLandOnTheCheckpointsStepWithThePoseOfTheUninterruptedReplay) {
    ReplayViewer* v = &watchBest();
    ASSERT_FALSE(v->checkpointSteps().empty());
    const int checkpoint = v->checkpointSteps()[0];
    // Uninterrupted: played at 1x, at 60 frames a second no frame holds two steps.
    ASSERT_TRUE(runUntil([&v] { return viewer()->steps() >= v->checkpointSteps()[0]; }, 100 * 60));
    v = viewer();
    ASSERT_EQ(v->steps(), checkpoint);
    const Pose played = pose(*v);

    v->seekStep(checkpoint + 300);  // forward, past it
    settle();
    ASSERT_EQ(viewer()->steps(), checkpoint + 300);
    viewer()->seekCheckpoint(1);  // back: a fresh scene run forward to it
    settle();
    EXPECT_EQ(viewer()->steps(), checkpoint);
    EXPECT_TRUE(pose(*viewer()) == played);
    EXPECT_TRUE(viewer()->paused());

    viewer()->seekStep(0);
    settle();
    viewer()->nextCheckpoint();  // forward from the start
    settle();
    EXPECT_EQ(viewer()->steps(), checkpoint);
    EXPECT_TRUE(pose(*viewer()) == played);
    EXPECT_EQ(viewer()->problem(), "");
}

TEST_F(ReplayViewerTest, AStepWhilePausedIsExactlyOnePhysicsStep) {
    watchBest();
    tap("Space");
    ASSERT_TRUE(viewer()->paused());
    const int before = viewer()->steps();
    host->runFrames(10);
    EXPECT_EQ(viewer()->steps(), before);  // paused: no step
    for (int k = 1; k <= 3; ++k) {
        tap(".");
        EXPECT_EQ(viewer()->steps(), before + k);
    }
    tap("Space");
    EXPECT_FALSE(viewer()->paused());
}

TEST_F(ReplayViewerTest, SpeedsChangeTheStepsAFrameHoldsNeverTheSteps) {
    watchBest();
    tap("]");
    tap("]");
    ASSERT_FLOAT_EQ(viewer()->speed(), 4.0f);
    int before = viewer()->steps();
    host->runFrames(60);  // 4 s of game time at 60 frames a second
    EXPECT_EQ(viewer()->steps() - before, 200);
    for (int k = 0; k < 4; ++k) tap("[");
    ASSERT_FLOAT_EQ(viewer()->speed(), 0.25f);
    before = viewer()->steps();
    host->runFrames(120);  // 0.5 s
    EXPECT_NEAR(viewer()->steps() - before, 25, 1);
    // Mixed speeds to the finish: every pose sample and the finish step come out as recorded.
    for (int k = 0; k < 4; ++k) tap("]");
    ASSERT_TRUE(runUntil([] { return viewer()->atEnd(); }, 100 * 60));
    const game::ReplayPlayback* playback = viewer()->recorder->playback();
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(playback->verdict(), game::PlaybackVerdict::Reproduced) << playback->message();
    EXPECT_TRUE(viewer()->paused());
    // It stops once the trial has timed the finish, within a few steps of the recorded one.
    ASSERT_NE(game::trial::TrialRun::Instance, nullptr);
    ASSERT_TRUE(game::trial::TrialRun::Instance->finished());
    EXPECT_NEAR(*game::trial::TrialRun::Instance->clock().finishTime(), playback->replay().finishTime(), 0.1);
}

TEST_F(ReplayViewerTest, TheCameraKeyCyclesFollowCourseAndOrbit) {
    ReplayViewer& v = watchBest();
    auto* lens = find("RandomCameraView")->getInChildren<engine::Camera>();
    engine::Object* orbit = find("ReplayOrbitCamera");
    ASSERT_NE(lens, nullptr);
    ASSERT_NE(orbit, nullptr);
    struct Expect {
        ViewerCamera camera;
        bool lens;
        bool orbit;
    };
    for (const Expect& e : {Expect{ViewerCamera::Follow, false, false}, Expect{ViewerCamera::Course, true, false},
                            Expect{ViewerCamera::Orbit, false, true}, Expect{ViewerCamera::Follow, false, false}}) {
        EXPECT_EQ(v.camera(), e.camera);
        EXPECT_EQ(lens->enabled(), e.lens) << game::viewerCameraName(e.camera);
        EXPECT_EQ(orbit->activeSelf(), e.orbit) << game::viewerCameraName(e.camera);
        tap("C");
    }
    // The orbit turns with the arrows at the same pace paused.
    v.setCamera(ViewerCamera::Orbit);
    v.setPaused(true);
    auto* cam = orbit->get<game::OrbitCamera>();
    const float yaw = cam->yaw;
    eng->input().setKey("Right", true);
    host->runFrames(30);
    eng->input().setKey("Right", false);
    EXPECT_GT(cam->yaw, yaw + 30.0f);
    const float distance = cam->distance;
    eng->input().addWheel(1.0f);  // a notch of the mouse wheel, as the window reports it
    host->runFrame();
    EXPECT_LT(cam->distance, distance);
    tap("-");
    EXPECT_FLOAT_EQ(cam->distance, distance);
}

// What the run was compared with as it was driven (the record of then), not today's record or the
// ghost of the run itself; and the trial's time of the watched run is the driven one to the bit.
TEST_F(ReplayViewerTest, AWatchedRunShowsItsSplitsAndItsTimeAsTheyWereDriven) {
    ASSERT_GE(drivenSplits.size(), 2u) << "the checkpoints' and the finish's, against the record of 45 s";
    EXPECT_EQ(drivenSplits.back()[0], '-');
    watchBest();
    host->runFrames(2);  // the run-through's scene gives way to the one watched from the start
    std::vector<std::string> seen;
    probeSplits(seen);
    viewer()->seekStep(viewer()->totalSteps());
    settle();
    EXPECT_EQ(seen, drivenSplits);
    const game::trial::TrialRun* trial = game::trial::TrialRun::Instance;
    ASSERT_NE(trial, nullptr);
    ASSERT_TRUE(trial->finished());
    EXPECT_EQ(*trial->clock().finishTime(), drivenFinish);
    EXPECT_EQ(eng->system<game::ViewerSession>().carry.finishTime, drivenFinish) << "the caption's time";
}

// A run resumed at a checkpoint began with the clock an earlier run left, which a replay cannot
// set up: kept as the last, it is refused with the reason where the player asks to watch it.
TEST_F(ReplayViewerTest, ARunResumedAtACheckpointIsRefusedWithTheReasonAndTheBestStays) {
    std::string error;
    const std::optional<game::Replay> best = game::readReplayFile(game::bestReplayPath(1), error);
    ASSERT_TRUE(best.has_value()) << error;
    ASSERT_TRUE(game::startLevelDirectly(*eng, 1, 1));
    host->runFrames(2);
    game::GamePlay::Instance->skip();
    ASSERT_TRUE(runUntil([] { return game::TimerSeconds::timerIsRunning; }, 20 * 60));
    for (const char* path : {"Course01/Items/Checkpoint1", "Course01/FailZones/Sea"}) {
        const engine::Object* to = find(path);
        ASSERT_NE(to, nullptr) << path;
        vehicle::CarController::findPlayer(*eng->activeScene())->teleport(to->transform().position(), to->transform().rotation());
        host->runFrames(2);
    }
    // The sea's panel waits a beat, so that the splash is seen.
    ASSERT_TRUE(runUntil([] { return active("LevelFailPanel"); }, 2 * 60));
    game::ProfileStore::writeInt("coins", 150);
    eng->system<engine::EventSystem>().click(*find("LevelFailPanel/Card/Checkpoint"));
    host->runFrames(3);
    ASSERT_TRUE(game::GamePlay::isCheck);
    game::Autopilot::engage(*eng->activeScene());
    ASSERT_TRUE(runUntil([] { return active("LevelCompletePanel"); }, 100 * 60));
    const std::optional<game::Replay> last = game::readReplayFile(game::lastReplayPath(1), error);
    ASSERT_TRUE(last.has_value()) << error;
    EXPECT_TRUE(last->start.fromCheckpoint);
    EXPECT_EQ(game::encodeReplay(*game::readReplayFile(game::bestReplayPath(1), error)), game::encodeReplay(*best));
    // Its record (put into the checkpoint, it carried no time) leaves no new ghost to race.
    EXPECT_TRUE(game::trial::TrialRun::Instance->newRecord());
    EXPECT_FALSE(active("LevelCompletePanel/RaceGhost"));
    const std::string reason = "the run was restarted at a checkpoint; only runs from the start line can be replayed";
    eng->system<engine::EventSystem>().click(*find("LevelCompletePanel/WatchReplay"));
    host->runFrames(3);
    EXPECT_EQ(find("LevelCompletePanel/WatchRefused")->get<engine::Text>()->text, "CANNOT WATCH: " + reason);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_FALSE(eng->system<game::ViewerSession>().watching());
    // The level map's "LAST" says so too.
    eng->scenes().loadScene(game::kMenuScene);
    host->runFrame();  // the menu switches in at the end of the frame (one may be showing already)
    ASSERT_TRUE(runUntil([] { return find("MainMenu") != nullptr; }, 600));
    eng->activeScene()->findComponent<game::MainMenu>()->MenuSelection("Levels");
    ASSERT_TRUE(runUntil([] { return active("MainMenu/LevelMap/Level1/WatchLast"); }, 10));
    auto* replays = find("MainMenu")->get<game::LevelMapReplays>();
    EXPECT_FALSE(replays->watch(1, false));
    EXPECT_EQ(replays->notice->text, "CANNOT WATCH: " + reason);
    EXPECT_FALSE(eng->system<game::ViewerSession>().watching());
}

struct Mismatch {
    const char* what;
    void (*change)(game::Replay&);
    const char* message;
};

TEST_F(ReplayViewerTest, AMismatchedReplayIsRefusedWithAMessageAndNeverPlayed) {
    std::string error;
    const std::optional<game::Replay> best = game::readReplayFile(game::bestReplayPath(1), error);
    ASSERT_TRUE(best.has_value()) << error;
    // Refused before anything loads.
    for (const Mismatch& m : {Mismatch{"course", [](game::Replay& r) { r.start.courseDigest ^= 1; }, "course has changed"},
                              Mismatch{"version", [](game::Replay& r) { r.start.gameVersion = "0.0.9"; }, "0.0.9"}}) {
        game::Replay changed = *best;
        m.change(changed);
        std::string why;
        EXPECT_FALSE(eng->system<game::ViewerSession>().watch(changed, game::ViewerEntry::LevelMap, why)) << m.what;
        EXPECT_NE(why.find(m.message), std::string::npos) << m.what << ": " << why;
        EXPECT_FALSE(eng->system<game::ViewerSession>().watching());
    }
    // The car's tuning is known once the car is built: the viewer says so and the car stands.
    game::Replay otherCar = *best;
    otherCar.start.carDigest ^= 1;
    ASSERT_TRUE(eng->system<game::ViewerSession>().watch(otherCar, game::ViewerEntry::LevelMap, error)) << error;
    ASSERT_TRUE(runUntil([] { return viewer() != nullptr && !viewer()->problem().empty(); }, 600));
    EXPECT_NE(viewer()->problem().find("REPLAY REFUSED: the car's tuning differs"), std::string::npos);
    EXPECT_NE(find("ReplayViewer/Problem")->get<engine::Text>()->text, "");
    const glm::vec3 start = viewer()->recorder->object().transform().position();
    host->runFrames(20 * 60);
    EXPECT_LT(glm::distance(viewer()->recorder->object().transform().position(), start), 0.5f);
    viewer()->back();
    ASSERT_TRUE(runUntil([] { return active("MainMenu/LevelMap"); }, 600));
    // A damaged file on the level map: the reason shows there.
    std::filesystem::resize_file(game::bestReplayPath(1), 100);
    auto* replays = find("MainMenu")->get<game::LevelMapReplays>();
    EXPECT_FALSE(replays->watch(1, true));
    EXPECT_NE(replays->notice->text.find("CANNOT WATCH"), std::string::npos) << replays->notice->text;
    EXPECT_FALSE(eng->system<game::ViewerSession>().watching());
}

}  // namespace
