/*
 * Steps the boot wait, the loading bar, the end of the intro and the audio pause through frames of
 * known length, so that a wait can be checked by counting frames. Most tests build a small scene
 * through FlowWorld, keep pointers to its objects and then call engine.frame; the boot test
 * installs the whole game and uses a host instead. The tests also keep the clocks apart: the boot
 * waits in real time, the intro's end in game time, and the loading bar grows by physics steps.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Loading2.h"
#include "game/flow/SoundController.h"
#include "game/flow/StartScene.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The store is declared before the engine, so it is built first and destroyed last. The destructor
// body runs before either member goes, so the current-store pointer is cleared while the store
// still exists.
struct FlowWorld {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    FlowWorld() { engine::KeyValueStore::setCurrent(&store); }
    ~FlowWorld() { engine::KeyValueStore::setCurrent(nullptr); }
    engine::Scene& scene(std::function<void(engine::Scene&)> build) {
        engine.scenes().registerScene(0, "t", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.activeScene();
    }
};

struct LoadingBar {
    engine::Image* bar = nullptr;
    engine::Text* text = nullptr;
    game::Loading2* loading = nullptr;
};

// The starting fill is set before Loading2 is added, because the component goes back to the fill
// the scene gave the bar. The returned pointers belong to the scene and are good only while it is
// loaded.
LoadingBar addLoadingBar(engine::Scene& s, float startFill = 0.0f) {
    LoadingBar b;
    engine::Object& overlay = s.createObject("loading");
    b.bar = &s.createObject("bar", &overlay).add<engine::Image>();
    b.bar->setFillAmount(startFill);
    b.text = &s.createObject("percent", &overlay).add<engine::Text>();
    b.loading = &overlay.add<game::Loading2>();
    b.loading->load = b.bar;
    b.loading->Percen = b.text;
    return b;
}

}  // namespace

TEST(Boot, BuildsTheMenuDuringTheRealTimeWaitAndShowsItAfter) {
    FlowWorld w;
    game::installGame(w.engine);
    w.engine.time().setTimeScale(0.0f);  // the boot must not care
    w.engine.scenes().loadSceneNow(game::kBootScene);
    engine::HeadlessHost host(w.engine);
    host.runFrames(1);
    EXPECT_TRUE(w.engine.scenes().backgroundLoadRunning());  // the menu builds from the first frame
    // Completes the build here, so what remains is the timed wait alone. Otherwise the frame in
    // which the menu appears could depend on how fast the background load runs.
    w.engine.scenes().finishBackgroundLoad();
    host.runFrames(10);  // 0.183 s: built, still waiting
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), game::kBootScene);
    host.runFrames(2);  // 0.217 s: the wait is over
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), game::kMenuScene);
    EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
    EXPECT_GE(w.engine.time().realTime(), 0.2 - 1e-9);
}

TEST(Loading, BarGrowsByStepAndShowsWholePercentWithTwoDigits) {
    FlowWorld w;
    LoadingBar b;
    w.scene([&](engine::Scene& s) { b = addLoadingBar(s); });
    w.engine.frame(0.02);  // one physics step
    // 0.45 per second times a step of 0.02 s gives 0.009; that is 0.9 percent, shown rounded as
    // "01%".
    EXPECT_NEAR(b.bar->fillAmount(), 0.009f, 1e-6);
    EXPECT_EQ(b.text->text, "01%");
    for (int i = 0; i < 200; ++i) {  // 4 s of steps
        w.engine.frame(0.02);
    }
    EXPECT_FLOAT_EQ(b.bar->fillAmount(), 1.0f);
    EXPECT_EQ(b.text->text, "100%");
}

TEST(Loading, EachShowingStartsFromTheSceneGivenFill) {
    FlowWorld w;
    LoadingBar b;
    w.scene([&](engine::Scene& s) { b = addLoadingBar(s, 0.1f); });
    for (int i = 0; i < 50; ++i) {
        w.engine.frame(0.02);
    }
    // 50 steps add 0.45 to the 0.1 from the scene, giving 0.55. Hiding and showing must drop that
    // progress and refresh the text at once, without a frame in between.
    EXPECT_NEAR(b.bar->fillAmount(), 0.1f + 50 * 0.009f, 1e-4);
    b.loading->object().setActive(false);
    b.loading->object().setActive(true);
    EXPECT_FLOAT_EQ(b.bar->fillAmount(), 0.1f);
    EXPECT_EQ(b.text->text, "10%");
}

TEST(Loading, PercentTextRoundsHalvesAwayFromZero) {
    struct Case {
        float fraction;
        const char* text;
    };
    // 0.045 is 4.5 percent and becomes "05%", where rounding halves to even would give "04%".
    // 0.995 rounds up to "100%", the one result with three digits.
    for (const Case c : {Case{0.0f, "00%"}, Case{0.009f, "01%"}, Case{0.045f, "05%"}, Case{0.995f, "100%"},
                         Case{0.5f, "50%"}, Case{1.0f, "100%"}}) {
        EXPECT_EQ(game::Loading2::percentText(c.fraction), c.text) << c.fraction;
    }
}

TEST(Loading, ShownWhilePausedPutsTheTimeScaleBackToOne) {
    FlowWorld w;
    // The scene starts empty so that the bar can be added after the time scale is 0; the component
    // is then first shown in a paused game.
    w.scene([](engine::Scene&) {});
    w.engine.time().setTimeScale(0.0f);
    LoadingBar b = addLoadingBar(*w.engine.activeScene());
    w.engine.frame(kFrame);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    for (int i = 0; i < 60; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_GT(b.bar->fillAmount(), 0.4f);  // about one second of steps at 0.45 per second
}

TEST(IntroEnd, WritesStartGameAfterOneAndAHalfSecondsOfGameTime) {
    FlowWorld w;
    engine::Object* signal = nullptr;
    w.scene([&](engine::Scene& s) {
        signal = &s.createObject("end");
        signal->add<game::StartScene>();
        signal->setActive(false);
    });
    game::ProfileStore::writeInt("StartGame", 0);
    signal->setActive(true);
    // 89 frames are 1.483 s, just short of the 1.5 s wait. The 120 paused frames would more than
    // fill the rest if they counted. The last two frames reach 1.517 s, which leaves room for
    // rounding at exactly 90.
    for (int i = 0; i < 89; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_EQ(game::ProfileStore::readInt("StartGame"), 0);
    w.engine.time().setTimeScale(0.0f);  // paused: the wait stands still
    for (int i = 0; i < 120; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_EQ(game::ProfileStore::readInt("StartGame"), 0);
    w.engine.time().setTimeScale(1.0f);
    w.engine.frame(kFrame);
    w.engine.frame(kFrame);
    EXPECT_EQ(game::ProfileStore::readInt("StartGame"), 1);
}

TEST(IntroEnd, DestroyedBeforeTheEndWritesNothing) {
    FlowWorld w;
    engine::Object* signal = nullptr;
    w.scene([&](engine::Scene& s) {
        signal = &s.createObject("end");
        signal->add<game::StartScene>();
    });
    game::ProfileStore::writeInt("StartGame", 0);
    for (int i = 0; i < 60; ++i) {
        w.engine.frame(kFrame);
    }
    // The signal goes after 1 s of its wait. Two more seconds pass the 1.5 s mark, so a timer that
    // outlived its object would have written by then.
    signal->destroy();
    for (int i = 0; i < 120; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_EQ(game::ProfileStore::readInt("StartGame"), 0);
}

TEST(SoundController, PausesAllAudioExactlyWhileShownAndAcrossASceneEnd) {
    FlowWorld w;
    engine::Object* panel = nullptr;
    w.scene([&](engine::Scene& s) {
        panel = &s.createObject("pause");
        panel->add<game::SoundController>();
        panel->setActive(false);
    });
    auto& mixer = w.engine.system<engine::AudioMixer>();
    EXPECT_FALSE(mixer.paused());
    panel->setActive(true);
    EXPECT_TRUE(mixer.paused());
    panel->setActive(false);
    EXPECT_FALSE(mixer.paused());
    panel->setActive(true);
    // Leaving the scene while shown deactivates it, which resumes audio.
    w.engine.scenes().registerScene(1, "other", [](engine::Scene&) {});
    // The mixer belongs to the engine and outlives the scene, so a pause not taken back here would
    // silence the next scene too.
    w.engine.scenes().loadScene(1);
    w.engine.frame(kFrame);
    EXPECT_FALSE(mixer.paused());
}
