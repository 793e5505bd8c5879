/*
 * Checks how engine time drives sequence waits, delayed calls and fixed steps. Each test passes
 * frame() chosen lengths and then reads counters kept by small components. World supplies an
 * engine with an empty scene, to which components are added after loading. A wait that begins in
 * start() begins inside the first frame, so the expected frame numbers count from there. The time
 * scale slows or stops game time but not real time, and step frames advance the physics apart from
 * both.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using engine::Engine;
using engine::Object;
using engine::Scene;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts frames until a wait ends; `frameOfEnd` is the engine frame count at that moment.
struct Waiter : engine::Component {
    // Set kind and seconds before the first frame: start() launches run() there, and run() reads
    // them once to make its wait.
    enum class Kind { Game, Real } kind = Kind::Game;
    double seconds = 0.0;
    long frameOfEnd = -1;
    bool ended = false;
    void start() override { startSequence(run()); }
    engine::Sequence run() {
        // One co_await, not one per branch: clang 14 crashes splitting the coroutine at -O2 otherwise.
        co_await (kind == Kind::Game ? engine::seconds(seconds) : engine::realSeconds(seconds));
        ended = true;
        frameOfEnd = static_cast<long>(time().frameCount());
    }
};

struct FixedCounter : engine::Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

struct World {
    Engine engine;
    Scene& scene;
    // The engine is declared first, so it is complete when setUp loads the scene that the
    // reference is bound to.
    World() : scene(setUp(engine)) {}
    static Scene& setUp(Engine& e) {
        e.scenes().registerScene(0, "t", [](Scene&) {});
        e.scenes().loadSceneNow(0);
        return *e.activeScene();
    }
    // Puts each component on an object of its own, so that deactivating or destroying one leaves
    // the others alone.
    template <typename T>
    T& add() {
        return scene.createObject("o").add<T>();
    }
};

}  // namespace

TEST(Sequences, ATinyWaitEndsInTheNextFrame) {
    World w;
    auto& waiter = w.add<Waiter>();
    waiter.seconds = 0.002;
    w.engine.frame(kFrame);  // start runs, wait begins
    // 0.002 s is shorter than one frame, yet the wait does not end in the frame it began in.
    EXPECT_FALSE(waiter.ended);
    w.engine.frame(kFrame);
    EXPECT_TRUE(waiter.ended);
    EXPECT_EQ(waiter.frameOfEnd, 2);
}

TEST(Sequences, WaitEndsInTheFirstFrameItsTimeIsReached) {
    // 0.2 s at 60 frames per second: 12 frames after the frame it began in.
    World w;
    auto& waiter = w.add<Waiter>();
    waiter.seconds = 0.2;
    for (int i = 0; i < 13; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_TRUE(waiter.ended);
    // The wait begins in frame 1 and 0.2 * 60 = 12 frames follow, which gives 13.
    EXPECT_EQ(waiter.frameOfEnd, 13);
}

TEST(Sequences, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    World w;
    auto& game = w.add<Waiter>();
    game.seconds = 0.1;
    auto& real = w.add<Waiter>();
    real.kind = Waiter::Kind::Real;
    real.seconds = 0.1;
    w.engine.time().setTimeScale(0.0f);
    // Sixty frames are one second of real time, ten times the real wait, while game time stays at
    // 0.
    for (int i = 0; i < 60; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_FALSE(game.ended);
    EXPECT_TRUE(real.ended);
    w.engine.time().setTimeScale(1.0f);
    // 0.1 s takes six frames at full speed; the seventh is a margin.
    for (int i = 0; i < 7; ++i) {
        w.engine.frame(kFrame);
    }
    EXPECT_TRUE(game.ended);
}

TEST(Sequences, DeactivationAndDestructionStopSequences) {
    struct Ticker : engine::Component {
        int ticks = 0;
        void onEnable() override { startSequence(run()); }
        engine::Sequence run() {
            for (;;) {
                co_await engine::nextFrame();
                ++ticks;
            }
        }
    };
    World w;
    auto& a = w.add<Ticker>();
    auto& b = w.add<Ticker>();
    w.engine.frame(kFrame);
    w.engine.frame(kFrame);
    // The sequence begins in onEnable, before the first frame, so both frames count. Begun in
    // start(), it would have only 1 tick here.
    EXPECT_EQ(a.ticks, 2);
    a.object().setActive(false);
    b.object().destroy();  // stops at once, though the object lives to the end of the frame
    // Copied now because b is gone once the next frame ends and must not be read after it.
    const int bTicks = b.ticks;
    w.engine.frame(kFrame);
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(w.scene.sequences().running(), 0u);
    // Re-activation starts a fresh run through onEnable; the old one stays ended.
    a.object().setActive(true);
    w.engine.frame(kFrame);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(bTicks, 2);
}

TEST(Sequences, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    struct SelfStopper : engine::Component {
        int after = 0;
        void start() override { startSequence(run()); }
        engine::Sequence run() {
            object().setActive(false);
            ++after;  // still runs up to the next wait
            co_await engine::nextFrame();
            ++after;
        }
    };
    World w;
    auto& s = w.add<SelfStopper>();
    w.engine.frame(kFrame);
    w.engine.frame(kFrame);
    // Deactivation does not cut the sequence off in mid-run, so the first increment happens; the
    // one after the wait never does.
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(w.scene.sequences().running(), 0u);
}

TEST(Sequences, InvokeRunsOnceAfterItsDelay) {
    struct Invoker : engine::Component {
        int calls = 0;
        void start() override {
            invoke([this] { ++calls; }, 0.5);
        }
    };
    World w;
    auto& inv = w.add<Invoker>();
    for (int i = 0; i < 30; ++i) {
        w.engine.frame(kFrame);
    }
    // start() makes the call within frame 1, so after 30 frames only 29 frame lengths, about 0.483
    // s, have passed since.
    EXPECT_EQ(inv.calls, 0);
    for (int i = 0; i < 40; ++i) {
        w.engine.frame(kFrame);
    }
    // The further 40 frames go well past the due time, which would show a call that repeats.
    EXPECT_EQ(inv.calls, 1);
}

// One row of the table: expectedSteps is the game time that passes divided by the fixed step of
// 0.02 s.
struct FixedCase {
    const char* what;
    float timeScale;
    double frameTime;
    int frames;
    int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, FollowGameTime) {
    const FixedCase& c = GetParam();
    World w;
    auto& counter = w.add<FixedCounter>();
    w.engine.time().setTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) {
        w.engine.frame(c.frameTime);
    }
    EXPECT_EQ(counter.steps, c.expectedSteps) << c.what;
}

// At half speed, 60 frames give 0.5 s of game time, and 0.5 / 0.02 = 25 steps. In the last row
// each 5 s frame counts as 1/3 s, so three make 1 s and 50 steps.
INSTANTIATE_TEST_SUITE_P(
    Time, FixedSteps,
    ::testing::Values(FixedCase{"one second at 60 fps", 1.0f, kFrame, 60, 50},
                      FixedCase{"one second at 50 fps", 1.0f, 0.02, 50, 50},
                      FixedCase{"half speed", 0.5f, kFrame, 60, 25},
                      FixedCase{"paused", 0.0f, kFrame, 60, 0},
                      FixedCase{"frame time capped at 1/3 s", 1.0f, 5.0, 3, 50}));

TEST(Time, FrameTimeIsCappedAndScaled) {
    World w;
    w.engine.time().setTimeScale(0.3f);
    w.engine.frame(2.0);
    EXPECT_NEAR(w.engine.time().unscaledDeltaTime(), 1.0 / 3, 1e-6);
    // The cap comes before the scale: 2.0 becomes 1/3, times 0.3 is 0.1. Scaling first would give
    // 0.6, capped to 1/3.
    EXPECT_NEAR(w.engine.time().deltaTime(), 0.1, 1e-6);
    EXPECT_EQ(w.engine.time().frameCount(), 1u);
}

// Step frames hold one physics step each whatever the time scale, and are not drawn; game-time
// waits see them as frames of 0.02 s.
TEST(StepFrames, RunOneUndrawnStepEachBeforeTheFrameEvenWhenPaused) {
    World w;
    auto& counter = w.add<FixedCounter>();
    auto& waiter = w.add<Waiter>();
    waiter.seconds = 0.1;  // five steps' worth of game time
    int draws = 0;
    w.engine.setDrawHook([&draws](Scene&) { ++draws; });
    // With the time scale at 0 ordinary frames add no steps, so each one counted below comes from
    // a step frame.
    w.engine.time().setTimeScale(0.0f);
    // Runs start() so that the waiter's wait has begun before the step frames come.
    w.engine.frame(kFrame);
    ASSERT_EQ(counter.steps, 0);
    // Only queues the steps; the next frame() runs them ahead of its own ordinary frame.
    w.engine.runStepFrames(5);
    w.engine.frame(kFrame);
    EXPECT_EQ(counter.steps, 5);
    EXPECT_EQ(draws, 2);  // the two ordinary frames only
    EXPECT_TRUE(waiter.ended);
    EXPECT_EQ(w.engine.pendingStepFrames(), 0);
    // A long run is spread over frames.
    w.engine.runStepFrames(Engine::kStepFramesPerFrame + 3);
    // One frame() runs no more than kStepFramesPerFrame of the queued steps; the other 3 stay
    // pending for the next call.
    w.engine.frame(kFrame);
    EXPECT_EQ(counter.steps, 5 + Engine::kStepFramesPerFrame);
    EXPECT_EQ(w.engine.pendingStepFrames(), 3);
    w.engine.frame(kFrame);
    EXPECT_EQ(counter.steps, 5 + Engine::kStepFramesPerFrame + 3);
}
