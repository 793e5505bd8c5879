/*
 * Runs the engine frame by frame and checks in which order components get their hooks, and when
 * activation, destruction and scene changes take effect. Scenes are built by functions registered
 * with the scene manager, in most tests through World::load, and Recorder components write to one
 * shared log that is compared as a whole. Awake and onEnable come with activation, before any
 * frame; start, the updates and the end-of-frame work need a call to frame(). Tests therefore
 * clear the log between phases to look at one of them alone.
 */
#include "Recorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using engine::Engine;
using engine::Object;
using engine::Scene;
using test::Recorder;
using Lines = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct World {
    Lines log;  // before the engine: the scene's last hooks still write to it
    Engine engine;
    // Loads the builder as scene 0 at once, without waiting for a frame to end, so the awake and
    // onEnable hooks of active objects have run when the reference is returned. The reference
    // serves only while this scene is the active one.
    Scene& load(std::function<void(Scene&)> build) {
        engine.scenes().registerScene(0, "test", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.activeScene();
    }
};

}  // namespace

TEST(Lifecycle, FirstActivationRunsAwakeThenEnableThenStartBeforeUpdate) {
    World w;
    Scene& scene = w.load([&](Scene& s) {
        Object& o = s.createObject("a");
        o.add<Recorder>(w.log, "a").recordUpdates = false;
        o.add<Recorder>(w.log, "b").recordUpdates = false;
    });
    // The hooks go component by component: a gets both of its own before b gets its first. No
    // start yet, as no frame has run.
    EXPECT_EQ(w.log, (Lines{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    w.engine.frame(kFrame);
    // The second frame shows that start is not repeated.
    w.engine.frame(kFrame);
    EXPECT_EQ(w.log, (Lines{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start"}));

    w.log.clear();
    Object* a = scene.findPath("a");
    a->setActive(false);
    a->setActive(true);
    w.engine.frame(kFrame);
    // Later activations only enable: awake and start ran once.
    EXPECT_EQ(w.log, (Lines{"a.onDisable", "b.onDisable", "a.onEnable", "b.onEnable"}));
}

TEST(Lifecycle, ScenesBuildFullyBeforeAnyHookRuns) {
    // A hook must see the fields the builder wires after adding the component.
    struct Wired : engine::Component {
        int* seen;
        int value = 0;
        explicit Wired(int* s) : seen(s) {}
        void awake() override { *seen = value; }
    };
    World w;
    // The start value tells the failures apart: -1 would mean that awake never ran, 0 that it ran
    // inside add(), before the builder set value to 42.
    int seen = -1;
    w.load([&](Scene& s) {
        auto& c = s.createObject("w").add<Wired>(&seen);
        c.value = 42;
    });
    EXPECT_EQ(seen, 42);
}

TEST(Lifecycle, ObjectsCreatedInactiveGetNothingUntilActivated) {
    World w;
    Scene& scene = w.load([&](Scene& s) {
        Object& parent = s.createObject("parent");
        // The child is never switched off itself; it is inactive only through its parent, and
        // activating the parent is enough to wake it.
        parent.setActive(false);
        s.createObject("child", &parent).add<Recorder>(w.log, "c").recordUpdates = false;
    });
    w.engine.frame(kFrame);
    EXPECT_TRUE(w.log.empty());
    scene.findPath("parent")->setActive(true);
    w.engine.frame(kFrame);
    EXPECT_EQ(w.log, (Lines{"c.awake", "c.onEnable", "c.start"}));
}

TEST(Lifecycle, StartRunsOnceInCreationOrderBeforeFirstUpdate) {
    World w;
    // The scene starts empty because the objects are made after loading, when hooks are no longer
    // held back until a builder has finished.
    Scene& scene = w.load([&](Scene&) {});
    // Created in the order x, y, z but activated z first.
    Object& holder = scene.createObject("holder");
    holder.setActive(false);
    Object& x = scene.createObject("x", &holder);
    Object& y = scene.createObject("y");
    y.setActive(false);
    Object& z = scene.createObject("z");
    x.add<Recorder>(w.log, "x");
    y.add<Recorder>(w.log, "y");
    z.add<Recorder>(w.log, "z");
    holder.setActive(true);
    y.setActive(true);
    // Drops the awake and onEnable lines, which follow activation; only the order of start and the
    // updates is in question here.
    w.log.clear();
    w.engine.frame(0.0);  // no fixed step in a zero-length frame
    // Each phase finishes for all components before the next begins, in creation order within it,
    // whatever the order of activation.
    EXPECT_EQ(w.log, (Lines{"x.start", "y.start", "z.start", "x.update", "y.update", "z.update", "x.lateUpdate",
                            "y.lateUpdate", "z.lateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReportIt) {
    struct Destroyer : engine::Component {
        // A handle rather than a pointer, because the victim goes away while this component lives
        // on; get() then gives null.
        engine::Handle<Object> target;
        bool seenAliveAfterDestroy = false;
        void update() override {
            if (Object* t = target.get()) {
                t->destroy();
                // Reads the handle again after destroy() in the same update: the object must still
                // be reachable until the frame ends.
                seenAliveAfterDestroy = target.get() != nullptr;
            }
        }
    };
    World w;
    Destroyer* d = nullptr;
    Scene& scene = w.load([&](Scene& s) {
        Object& victim = s.createObject("victim");
        victim.add<Recorder>(w.log, "v").recordUpdates = false;
        s.createObject("child", &victim);
        d = &s.createObject("d").add<Destroyer>();
        d->target = victim.handle();
    });
    w.log.clear();
    w.engine.frame(kFrame);
    EXPECT_TRUE(d->seenAliveAfterDestroy);
    // The victim still gets its start, as starts come before the first update, in which it is
    // destroyed.
    EXPECT_EQ(w.log, (Lines{"v.start", "v.onDisable", "v.onDestroy"}));
    EXPECT_FALSE(d->target);
    EXPECT_EQ(scene.findPath("victim"), nullptr);
    // Only "d" is left: the victim took its child along.
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(Lifecycle, FindsByNameTagPathAndComponentSeeOnlyWhatTheyShould) {
    World w;
    Scene& scene = w.load([&](Scene& s) {
        Object& root = s.createObject("Root");
        Object& panel = s.createObject("Panel", &root);
        Object& hidden = s.createObject("Hidden", &panel);
        hidden.setTag("coin");
        hidden.add<Recorder>(w.log, "h");
        hidden.setActive(false);
        Object& shown = s.createObject("Shown", &panel);
        shown.setTag("coin");
        shown.add<Recorder>(w.log, "s");
    });
    EXPECT_EQ(scene.find("Hidden"), nullptr);
    EXPECT_NE(scene.find("Shown"), nullptr);
    EXPECT_NE(scene.findPath("Root/Panel/Hidden"), nullptr);  // paths reach inactive objects
    EXPECT_EQ(scene.findPath("Root/Nope"), nullptr);
    // Both objects carry the tag, but the inactive one is left out; the component search below
    // does the same.
    EXPECT_EQ(scene.findAllWithTag("coin").size(), 1u);
    EXPECT_EQ(scene.findComponents<Recorder>().size(), 1u);
    EXPECT_EQ(scene.findPath("Root/Panel/Shown")->path(), "Root/Panel/Shown");
    EXPECT_EQ(scene.findPath("Root")->child(0)->name(), "Panel");
}

TEST(Lifecycle, SceneChangeAtEndOfFrameEndsOldObjectsAndSequencesButKeepsEngineSettings) {
    // Declared before the world so that it outlives the engine, whose looper component keeps a
    // pointer to it.
    int sequenceSteps = 0;
    World w;
    struct Looper : engine::Component {
        int* steps;
        explicit Looper(int* s) : steps(s) {}
        void start() override { startSequence(run()); }
        engine::Sequence run() {
            for (;;) {
                co_await engine::nextFrame();
                ++*steps;
            }
        }
    };
    w.engine.scenes().registerScene(0, "first", [&](Scene& s) {
        s.createObject("old").add<Recorder>(w.log, "old").recordUpdates = false;
        s.createObject("looper").add<Looper>(&sequenceSteps);
    });
    w.engine.scenes().registerScene(1, "second", [&](Scene& s) { s.createObject("new"); });
    w.engine.scenes().loadSceneNow(0);
    w.engine.frame(kFrame);
    w.engine.frame(kFrame);
    // The first frame runs start and brings the sequence to its first wait; the second resumes it
    // and counts 1.
    EXPECT_EQ(sequenceSteps, 1);
    w.engine.time().setTimeScale(0.5f);
    w.engine.scenes().loadScene(1);
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), 0);  // not before the end of the frame
    w.log.clear();
    w.engine.frame(kFrame);
    EXPECT_EQ(w.engine.activeScene()->buildIndex(), 1);
    EXPECT_EQ(w.log, (Lines{"old.onDisable", "old.onDestroy"}));
    // Taken after the change, as the old sequence may still have run in that frame. One more frame
    // would raise the count if it had survived.
    const int stepsAtChange = sequenceSteps;
    w.engine.frame(kFrame);
    EXPECT_EQ(sequenceSteps, stepsAtChange);
    // The time scale belongs to the engine, not the scene, so the new scene inherits it.
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.5f);
}

TEST(Lifecycle, BackgroundLoadReportsDoneAndSwitchesByName) {
    World w;
    w.engine.scenes().registerScene(0, "boot", [](Scene& s) { s.createObject("boot"); });
    w.engine.scenes().registerScene(1, "MainMenu", [](Scene& s) {
        for (int i = 0; i < 200; ++i) {
            s.createObject("item" + std::to_string(i));
        }
    });
    w.engine.scenes().loadSceneNow(0);
    auto load = w.engine.scenes().loadSceneAsync("MainMenu");
    // The load is used below, so a null must end the test here. Null is the answer to an unknown
    // name, as the next line shows.
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(w.engine.scenes().loadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(w.engine.scenes().backgroundLoadRunning());
    // The build runs on another thread; waiting for it switches as the end of the frame would.
    EXPECT_TRUE(w.engine.scenes().finishBackgroundLoad());
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->discarded());
    EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
    // The last of the 200 items is there, so the scene was switched in fully built.
    EXPECT_NE(w.engine.activeScene()->findPath("item199"), nullptr);
    EXPECT_FALSE(w.engine.scenes().finishBackgroundLoad());  // nothing left to wait for
}
