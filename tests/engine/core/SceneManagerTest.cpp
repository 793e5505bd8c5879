// Second scene requests: queued background loads, and direct changes that win over them.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

using engine::Engine;
using engine::Log;
using engine::Scene;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Scenes "direct" (0), "A" (1) and "B" (2). A's build waits for `releaseA()`, so a test decides
// when the first background load is done.
struct Scenes {
    Engine engine;  // first: it ends last, after the worker was released
    std::promise<void> gate;
    std::shared_future<void> gateA = gate.get_future().share();
    bool released = false;

    Scenes() {
        Log::clear();
        engine.scenes().registerScene(0, "direct", [](Scene& s) { s.createObject("d"); });
        engine.scenes().registerScene(1, "A", [gate = gateA](Scene& s) {
            gate.wait();
            s.createObject("a");
        });
        engine.scenes().registerScene(2, "B", [](Scene& s) { s.createObject("b"); });
        engine.scenes().loadSceneNow(0);
    }
    ~Scenes() { releaseA(); }  // never leave the worker waiting
    void releaseA() {
        if (!released) {
            released = true;
            gate.set_value();
        }
    }
    engine::SceneManager& scenes() { return engine.scenes(); }
    std::string active() { return engine.activeScene()->name(); }
};

}  // namespace

TEST(SceneManager, SecondBackgroundLoadWaitsForTheFirstThenRuns) {
    Scenes w;
    auto a = w.scenes().loadSceneAsync("A");
    auto b = w.scenes().loadSceneAsync("B");
    ASSERT_NE(a, b);
    EXPECT_TRUE(Log::contains("background load of 'B' waits for 'A'"));
    w.engine.frame(kFrame);
    EXPECT_FALSE(a->isDone());
    EXPECT_FALSE(b->isDone());  // not started while A builds
    EXPECT_EQ(w.active(), "direct");

    w.releaseA();
    EXPECT_TRUE(w.scenes().finishBackgroundLoad());
    EXPECT_EQ(w.active(), "A");
    EXPECT_TRUE(w.scenes().backgroundLoadRunning());  // B started as A switched in
    EXPECT_TRUE(w.scenes().finishBackgroundLoad());
    EXPECT_EQ(w.active(), "B");
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(a->discarded() || b->discarded());
    EXPECT_EQ(w.scenes().loadsDone(), 3);
}

TEST(SceneManager, DirectChangeWinsOverRunningAndWaitingBackgroundLoads) {
    Scenes w;
    auto a = w.scenes().loadSceneAsync("A");
    auto b = w.scenes().loadSceneAsync("B");
    w.scenes().loadScene(0);
    w.engine.frame(kFrame);
    EXPECT_EQ(w.active(), "direct");
    EXPECT_EQ(w.scenes().loadsDone(), 2);
    EXPECT_TRUE(b->isDone() && b->discarded());
    EXPECT_TRUE(Log::contains("waiting background load of 'B' refused: 'direct' was loaded first"));
    EXPECT_TRUE(a->discarded());
    EXPECT_FALSE(a->isDone());

    w.releaseA();
    EXPECT_TRUE(w.scenes().finishBackgroundLoad());
    EXPECT_EQ(w.active(), "direct");  // A's scene was thrown away, not switched to
    EXPECT_EQ(w.scenes().loadsDone(), 2);
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(Log::contains("background load of 'A' discarded"));
    EXPECT_FALSE(w.scenes().backgroundLoadRunning());  // B was refused, not started
}

TEST(SceneManager, PendingChangeWinsOverABackgroundLoadThatFinishesInTheSameFrame) {
    Scenes w;
    w.releaseA();
    auto a = w.scenes().loadSceneAsync("A");
    w.scenes().loadScene(2);
    EXPECT_TRUE(w.scenes().finishBackgroundLoad());  // A is done, and B is due at this frame end
    EXPECT_EQ(w.active(), "B");
    EXPECT_TRUE(a->isDone() && a->discarded());
    EXPECT_TRUE(Log::contains("background load of 'A' gives way to 'B'"));
}

// A builder that throws on the loader thread costs its own load only: the game stays where it
// is, the log names the scene, and a load waiting behind it still runs.
TEST(SceneManager, ABackgroundBuildThatThrowsLeavesTheActiveSceneAndIsReported) {
    Scenes w;
    w.releaseA();
    w.scenes().registerScene(3, "Broken", [](Scene& s) {
        s.createObject("half built");
        throw std::runtime_error("no track file");
    });
    w.scenes().registerScene(4, "Odd", [](Scene&) { throw 42; });
    for (const char* name : {"Broken", "Odd"}) {
        SCOPED_TRACE(name);
        auto load = w.scenes().loadSceneAsync(name);
        auto next = w.scenes().loadSceneAsync("B");
        EXPECT_TRUE(w.scenes().finishBackgroundLoad());
        EXPECT_EQ(w.active(), "direct");
        EXPECT_TRUE(load->isDone() && load->failed() && load->discarded());
        EXPECT_TRUE(Log::contains(std::string("building scene '") + name + "' failed"));
        EXPECT_EQ(w.engine.activeScene()->findPath("half built"), nullptr);
        // The load behind it runs as usual.
        EXPECT_TRUE(w.scenes().finishBackgroundLoad());
        EXPECT_EQ(w.active(), "B");
        EXPECT_FALSE(next->failed() || next->discarded());
        w.scenes().loadSceneNow(0);
    }
    EXPECT_TRUE(Log::contains("building scene 'Broken' failed: no track file"));
    EXPECT_TRUE(Log::contains("building scene 'Odd' failed: an unknown exception"));
}

TEST(SceneManager, AHeldBackgroundLoadIsBuiltButSwitchesInOnlyWhenReleased) {
    Scenes w;
    auto b = w.scenes().loadSceneAsync("B");
    b->holdActivation(true);
    w.scenes().finishBackgroundLoad();  // built, and waits
    w.engine.frame(kFrame);
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(w.active(), "direct");
    EXPECT_TRUE(w.scenes().backgroundLoadRunning());
    ASSERT_NE(w.scenes().heldScene(), nullptr) << "the waiting scene can be got ready to draw";
    EXPECT_EQ(w.scenes().heldScene()->name(), "B");

    b->holdActivation(false);
    w.engine.frame(kFrame);
    EXPECT_EQ(w.active(), "B");
    EXPECT_FALSE(b->discarded());
    EXPECT_EQ(w.scenes().heldScene(), nullptr) << "switched in: nothing waits";

    // A direct change still wins over a held load, which is then discarded, not left waiting.
    auto held = w.scenes().loadSceneAsync("B");
    held->holdActivation(true);
    w.scenes().loadScene(0);
    w.engine.frame(kFrame);
    w.scenes().finishBackgroundLoad();
    EXPECT_EQ(w.active(), "direct");
    EXPECT_TRUE(held->isDone() && held->discarded());
    EXPECT_FALSE(w.scenes().backgroundLoadRunning());
}
