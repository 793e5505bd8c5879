/*
 * Builds a small scene in each test, feeds it pointer input and checks which object hears of it,
 * in what order and with which positions. Real input goes in through pointer() and is checked
 * after frame(); scripted calls on events() act at once, apart from the later steps of a drag,
 * which need one frame each. Outcomes are read from click counters captured by reference, from
 * w.log, which the recorders write to, and from the returned TouchReport. Counters and log add up
 * over a test, so a later expectation is a running total unless the log was cleared in between.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using engine::Button;
using engine::EventSystem;
using engine::Object;
using engine::PointerPhase;
using engine::Scene;
using uitest::PointerRecorder;
using uitest::World;
using Lines = std::vector<std::string>;

namespace {

// A tap of pointer 0 at (x, y), delivered in one frame.
void tap(World& w, float x, float y) {
    // Both phases go in before the single frame, so the event system must handle them in order;
    // looking only at the pointer's final state would miss the tap.
    w.pointer(0, PointerPhase::Down, x, y);
    w.pointer(0, PointerPhase::Up, x, y);
    w.frame();
}

}  // namespace

// Rects are centered on their position: "under" covers x 50 to 150 and "over" 80 to 180, so x =
// 140 hits both and x = 60 only the first.
TEST(UiEvents, TheTopmostWidgetUnderThePointerTakesIt) {
    World w;
    int under = 0;
    int over = 0;
    int sideways = 0;
    w.load([&](Scene& s) {
        uitest::button(s, "under", 100, 100, 100, 100, under);
        uitest::button(s, "over", 130, 100, 100, 100, over);  // later root: drawn on top
        Object& panel = uitest::widget(s, "panel", 600, 100, 200, 200);
        uitest::button(s, "child", 0, 0, 50, 50, sideways, &panel);  // drawn after its parent, at its center
    });
    tap(w, 140, 100);  // where both overlap
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap(w, 60, 100);  // only the one beneath
    EXPECT_EQ(under, 1);
    tap(w, 600, 100);
    EXPECT_EQ(sideways, 1);
    // The panel spans 500 to 700 by 0 to 200 and its child only 575 to 625 by 75 to 125, so this
    // point misses the child and finds the panel.
    EXPECT_EQ(w.events().raycast({650, 150}), &w.at("panel"));
    EXPECT_EQ(w.events().raycast({900, 600}), nullptr);
}

TEST(UiEvents, AShownLockOverlayTakesTheTouchesOfTheLevelButton) {
    // The level map: child 1 of each level button is its lock overlay.
    World w;
    int level2 = 0;
    w.load([&](Scene& s) {
        Button& b = uitest::button(s, "level2", 300, 300, 120, 120, level2);
        s.createObject("label", &b.object()).add<engine::Text>("2");  // child 0, no rect: not hit
        // Same size as the button and centered on it, so no part of the button can be touched past
        // the overlay.
        Object& lock = uitest::widget(s, "lock", 0, 0, 120, 120, &b.object());
        lock.add<engine::PointerHandler>();  // takes touches for itself instead of bubbling
    });
    tap(w, 300, 300);
    EXPECT_EQ(level2, 0);
    // click() aims at the button but still goes through the hit test. That is why sent is true
    // while the receiver is the overlay: sent alone does not mean that the requested object was
    // clicked.
    const EventSystem::TouchReport blocked = w.events().click(w.at("level2"));
    EXPECT_TRUE(blocked.sent);
    EXPECT_EQ(blocked.receiver, &w.at("level2/lock"));  // visible to the console and tests
    EXPECT_EQ(level2, 0);

    w.at("level2/lock").setActive(false);  // the level is open
    tap(w, 300, 300);
    EXPECT_EQ(level2, 1);
    // Needs no frame: the counter goes from 1 to 2 within the call.
    const EventSystem::TouchReport open = w.events().click(w.at("level2"));
    EXPECT_EQ(open.receiver, &w.at("level2"));
    EXPECT_TRUE(open.clicked);
    EXPECT_EQ(level2, 2);
}

TEST(UiEvents, AChildWithoutAHandlerPassesItsTouchesToTheButton) {
    World w;
    int clicks = 0;
    w.load([&](Scene& s) {
        Button& b = uitest::button(s, "play", 300, 300, 200, 80, clicks);
        Object& label = s.createObject("label", &b.object());
        label.add<engine::RectTransform>(glm::vec2(180.0f, 60.0f));
        label.add<engine::Text>("PLAY");
        // Offset 80 from the label's center at 300, the icon covers x 365 to 395, still inside the
        // button's 200 to 400.
        Object& icon = uitest::widget(s, "icon", 80, 0, 30, 30, &label);  // grandchild image
        // A recorder listens but does not stop the bubbling, so the log stays empty when the
        // button above takes the touch.
        icon.add<PointerRecorder>(w.log, "icon");
    });
    // raycast gives the object that was hit, receiverAt the one that gets the events after
    // climbing to a handler.
    EXPECT_EQ(w.events().raycast({300, 300}), &w.at("play/label"));
    EXPECT_EQ(w.events().receiverAt({300, 300}), &w.at("play"));
    tap(w, 300, 300);
    tap(w, 380, 300);  // on the icon: it bubbles too, and the icon itself hears nothing
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(w.log.empty());
}

TEST(UiEvents, WithNoHandlerAboveTheHitObjectItselfGetsTheEvents) {
    World w;
    w.load([&](Scene& s) {
        Object& panel = uitest::widget(s, "panel", 300, 300, 400, 400);
        Object& pic = uitest::widget(s, "pic", 0, 0, 100, 100, &panel);
        pic.add<PointerRecorder>(w.log, "pic");
        // Neither recorder counts as a handler. If events climbed anyway, the first tap would log
        // "panel" lines; the second, at 450, is outside pic's 250 to 350 and reaches the panel
        // directly.
        panel.add<PointerRecorder>(w.log, "panel");
    });
    tap(w, 300, 300);
    tap(w, 450, 450);
    EXPECT_EQ(w.log, (Lines{"pic.down", "pic.up", "pic.click", "panel.down", "panel.up", "panel.click"}));
}

// Everything shares one rect and is created after "bottom", so each widget would win the touch if
// its own reason for being skipped did not hold.
TEST(UiEvents, InactiveDisabledAndNonTargetWidgetsAreIgnored) {
    World w;
    int bottom = 0;
    int hidden = 0;
    int off = 0;
    w.load([&](Scene& s) {
        uitest::button(s, "bottom", 100, 100, 100, 100, bottom);
        Object& parent = s.createObject("hiddenParent");
        uitest::button(s, "hidden", 100, 100, 100, 100, hidden, &parent);
        parent.setActive(false);  // inactive in the hierarchy, not itself
        Button& disabled = uitest::button(s, "disabledImage", 100, 100, 100, 100, off);
        disabled.object().get<engine::Image>()->setEnabled(false);
        Object& glass = uitest::widget(s, "glass", 100, 100, 100, 100);
        glass.get<engine::Image>()->raycastTarget = false;
        glass.add<PointerRecorder>(w.log, "glass");
    });
    tap(w, 100, 100);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(off, 0);
    EXPECT_TRUE(w.log.empty());

    // "hidden" now beats "bottom", while the disabled image and the glass, both created later
    // still, go on letting the touch through.
    w.at("hiddenParent").setActive(true);
    tap(w, 100, 100);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(bottom, 1);
}

TEST(UiEvents, ClickOnlyWhenTheUpLandsOnThePressedObject) {
    World w;
    w.load([&](Scene& s) {
        uitest::widget(s, "a", 100, 100, 100, 100).add<PointerRecorder>(w.log, "a");
        uitest::widget(s, "b", 400, 100, 100, 100).add<PointerRecorder>(w.log, "b");
    });
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.pointer(0, PointerPhase::Up, 400, 100);  // released over b
    w.frame();
    // The up goes to the pressed object; nobody clicks; b hears nothing.
    EXPECT_EQ(w.log, (Lines{"a.down", "a.up"}));

    w.log.clear();
    w.pointer(0, PointerPhase::Down, 100, 100);
    // The first move passes the drag threshold and gives beginDrag and drag, the second only drag.
    // Having dragged does not cancel the click, since 110 is inside a's 50 to 150; the click comes
    // before endDrag.
    w.pointer(0, PointerPhase::Move, 400, 100);  // wander off and come back
    w.pointer(0, PointerPhase::Move, 110, 100);
    w.pointer(0, PointerPhase::Up, 110, 100);
    w.frame();
    EXPECT_EQ(w.log, (Lines{"a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "a.click", "a.endDrag"}));

    w.log.clear();
    // With no object pressed, the up has no one to go to, not even the widget it lands on.
    w.pointer(0, PointerPhase::Down, 700, 500);  // on nothing
    w.pointer(0, PointerPhase::Up, 100, 100);
    w.frame();
    EXPECT_TRUE(w.log.empty());
}

TEST(UiEvents, EveryEnabledComponentOfTheReceiverGetsTheHooks) {
    World w;
    w.load([&](Scene& s) {
        Object& o = uitest::widget(s, "o", 100, 100, 100, 100);
        o.add<PointerRecorder>(w.log, "first");
        o.add<PointerRecorder>(w.log, "off").setEnabled(false);
        o.add<PointerRecorder>(w.log, "second");
    });
    tap(w, 100, 100);
    // One hook runs through all enabled components, in the order they were added, before the next
    // hook starts.
    EXPECT_EQ(w.log, (Lines{"first.down", "second.down", "first.up", "second.up", "first.click", "second.click"}));
}

TEST(UiEvents, ANonInteractableButtonTakesTouchesButDoesNotClick) {
    World w;
    int top = 0;
    int beneath = 0;
    w.load([&](Scene& s) {
        uitest::button(s, "beneath", 100, 100, 100, 100, beneath);
        // A button that cannot be used still blocks: it stays the receiver, so the touch does not
        // fall through to "beneath".
        uitest::button(s, "top", 100, 100, 100, 100, top).interactable = false;
    });
    auto* b = w.at("top").get<Button>();
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.frame();
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(b->currentTint(), b->disabledTint);
    w.pointer(0, PointerPhase::Up, 100, 100);
    w.frame();
    EXPECT_EQ(top, 0);
    EXPECT_EQ(beneath, 0);

    b->interactable = true;
    tap(w, 100, 100);
    EXPECT_EQ(top, 1);
}

// The pressed state belongs to the set of pointers holding the button, not to the latest event: it
// ends only when the last of them is released.
TEST(UiEvents, AButtonIsPressedWhileAPointerHoldsIt) {
    World w;
    int clicks = 0;
    w.load([&](Scene& s) { uitest::button(s, "gas", 1100, 100, 120, 120, clicks); });
    auto* gas = w.at("gas").get<Button>();
    w.pointer(3, PointerPhase::Down, 1100, 100);
    w.frame();
    EXPECT_TRUE(gas->pressed());
    EXPECT_EQ(gas->currentTint(), gas->pressedTint);
    w.pointer(4, PointerPhase::Down, 1110, 110);  // a second finger on it
    w.pointer(3, PointerPhase::Move, 900, 400);   // the first slides off: still held
    w.pointer(3, PointerPhase::Up, 900, 400);
    w.frame();
    EXPECT_TRUE(gas->pressed());
    w.pointer(4, PointerPhase::Up, 1110, 110);
    w.frame();
    EXPECT_FALSE(gas->pressed());
    EXPECT_EQ(clicks, 1);  // finger 4's up landed on it; finger 3's did not

    w.pointer(5, PointerPhase::Down, 1100, 100);
    w.frame();
    // Finger 5 never sends an up and no frame runs between the two calls, so the toggle itself
    // must drop the press, and showing the button again must not restore it.
    w.at("gas").setActive(false);  // hiding the controls lets go of them
    w.at("gas").setActive(true);
    EXPECT_FALSE(gas->pressed());
}

TEST(UiEvents, DragBeginsPastTheThresholdAndFollowsThePressedObject) {
    World w;
    w.load([&](Scene& s) {
        auto& r = uitest::widget(s, "knob", 100, 100, 50, 50).add<PointerRecorder>(w.log, "k");
        r.withPositions = true;
    });
    // The moves below are chosen for the default threshold: about 2.2 px from the press must not
    // start a drag, about 6.1 px must.
    ASSERT_EQ(w.events().dragThreshold(), EventSystem::kDefaultDragThreshold);
    w.pointer(1, PointerPhase::Down, 100, 100);
    w.pointer(1, PointerPhase::Move, 102, 101);  // under the threshold: no drag yet
    w.pointer(1, PointerPhase::Move, 106, 101);
    w.frame();
    EXPECT_TRUE(w.events().isDragging(1));
    w.pointer(1, PointerPhase::Move, 500, 600);  // far off the knob: still its drag
    w.frame();
    w.pointer(1, PointerPhase::Up, 510, 590);
    w.frame();
    EXPECT_FALSE(w.events().isPointerDown(1));
    // Deltas count from the pointer's previous event, not from the press: 106 - 102 = 4, then 500
    // - 106 = 394. The first small move of (2,1) therefore appears in no drag delta. There is no
    // click, as the up is off the knob.
    EXPECT_EQ(w.log, (Lines{
                         "k.down(100,100 d=0,0)",
                         "k.beginDrag(106,101 d=4,0)",
                         "k.drag(106,101 d=4,0)",
                         "k.drag(500,600 d=394,499)",
                         "k.up(510,590 d=10,-10)",
                         "k.endDrag(510,590 d=10,-10)",
                     }));
}

TEST(UiEvents, TwoPointersDragTwoWidgetsAtOnce) {
    // Two layout buttons dragged with two fingers: each follows its own finger.
    struct Follow : engine::Component {
        // Adds up deltas, so a delta from the wrong finger would show in the final position.
        void onDrag(const engine::PointerEvent& e) override { transform().translate({e.delta.x, e.delta.y, 0.0f}); }
    };
    World w;
    w.load([&](Scene& s) {
        uitest::widget(s, "left", 200, 200, 100, 100).add<Follow>();
        uitest::widget(s, "right", 800, 200, 100, 100).add<Follow>();
    });
    w.pointer(1, PointerPhase::Down, 200, 200);
    w.pointer(2, PointerPhase::Down, 800, 200);
    w.frame();
    // Ten steps take the left finger to x = 300 and the right one to y = 400. The first step of 10
    // px already passes the threshold, so none of the path is lost.
    for (int i = 1; i <= 10; ++i) {
        w.pointer(1, PointerPhase::Move, 200.0f + 10.0f * i, 200.0f);
        w.pointer(2, PointerPhase::Move, 800.0f, 200.0f + 20.0f * i);
        w.frame();
    }
    EXPECT_EQ(w.events().pressedObject(1), &w.at("left"));
    EXPECT_EQ(w.events().pressedObject(2), &w.at("right"));
    w.pointer(2, PointerPhase::Up, 800, 400);
    w.frame();
    EXPECT_TRUE(w.events().isDragging(1));
    // A last delta of 320 - 300 = 20 after the other finger is up: ending one drag leaves the
    // other running.
    w.pointer(1, PointerPhase::Move, 320, 200);
    w.pointer(1, PointerPhase::Up, 320, 200);
    w.frame();
    // Each moved by its finger's path since the drag began (the first 10 px move began it and
    // moved it too, as onDrag follows onBeginDrag in the same move).
    EXPECT_EQ(glm::vec2(w.at("left").transform().position()), glm::vec2(320, 200));
    EXPECT_EQ(glm::vec2(w.at("right").transform().position()), glm::vec2(800, 400));
}

TEST(UiEvents, EventTriggerRunsTheScenesCallbacks) {
    // The layout editor binds a button's press and release (brakedown / brakeUp).
    World w;
    w.load([&](Scene& s) {
        auto& t = uitest::widget(s, "b5", 100, 100, 100, 100).add<engine::EventTrigger>();
        t.pointerDown.push_back([&](const engine::PointerEvent& e) { w.log.push_back(fmt::format("brakedown({})", e.pointerId)); });
        t.pointerUp.push_back([&](const engine::PointerEvent&) { w.log.push_back("brakeUp"); });
    });
    // Both callbacks run inside press() and release(), without a frame. release() is given only
    // the object and finds the pointer that holds it.
    const EventSystem::TouchReport r = w.events().press(w.at("b5"));
    EXPECT_EQ(r.pointerId, EventSystem::kFirstScriptPointer);
    w.events().release(w.at("b5"));
    EXPECT_EQ(w.log, (Lines{"brakedown(-1)", "brakeUp"}));
}

TEST(UiEvents, ScriptedPressesHoldTheirOwnPointers) {
    World w;
    int unused = 0;
    w.load([&](Scene& s) {
        uitest::button(s, "gas", 1100, 100, 100, 100, unused);
        uitest::button(s, "left", 100, 100, 100, 100, unused);
        s.createObject("bare");
    });
    auto& ev = w.events();
    const auto gas = ev.press(w.at("gas"));
    const auto left = ev.press(w.at("left"));
    EXPECT_NE(gas.pointerId, left.pointerId);
    EXPECT_TRUE(w.at("gas").get<Button>()->pressed());
    EXPECT_TRUE(w.at("left").get<Button>()->pressed());
    // A scripted press lands on the center of the widget's rect.
    EXPECT_EQ(gas.position, glm::vec2(1100, 100));
    ev.release(w.at("gas"));
    EXPECT_FALSE(w.at("gas").get<Button>()->pressed());
    EXPECT_TRUE(w.at("left").get<Button>()->pressed());
    EXPECT_TRUE(ev.release(w.at("left")).clicked);

    // Echo is off while calls fail on purpose; the lines are still recorded, as contains() finds
    // one. The setting is shared by all users of the log, so it is turned on again at the end.
    engine::Log::setEcho(false);
    EXPECT_FALSE(ev.release(w.at("left")).sent);  // not pressed any more
    EXPECT_FALSE(ev.click(w.at("bare")).sent);    // no rect to touch
    EXPECT_FALSE(ev.setSliderValue(w.at("bare"), 1.0f));
    EXPECT_TRUE(engine::Log::contains("set slider 'bare': it has no Slider"));
    engine::Log::setEcho(true);
}

TEST(UiEvents, AScriptedDragStepsOncePerFrame) {
    World w;
    w.load([&](Scene& s) {
        auto& r = uitest::widget(s, "b", 200, 200, 100, 100).add<PointerRecorder>(w.log, "b");
        r.withPositions = true;
    });
    // (30,-60) over 3 steps is (10,-20) per frame. The down is sent within the call; 4 frames stay
    // pending, three for the moves and one for the up.
    const auto report = w.events().drag(w.at("b"), {30.0f, -60.0f}, 3);
    EXPECT_EQ(report.receiver, &w.at("b"));
    EXPECT_EQ(w.events().scriptFramesPending(), 4);
    EXPECT_EQ(w.log, (Lines{"b.down(200,200 d=0,0)"}));
    w.frame();
    EXPECT_EQ(w.log.back(), "b.drag(210,180 d=10,-20)");
    w.frame();
    w.frame();
    // All three moves are done, but the release waits for a frame of its own.
    EXPECT_TRUE(w.events().isDragging(report.pointerId));
    w.frame();
    EXPECT_EQ(w.events().scriptFramesPending(), 0);
    EXPECT_FALSE(w.events().isPointerDown(report.pointerId));
    // No click at the end: y = 140 is outside the widget's 150 to 250. The up repeats the last
    // position, hence its zero delta.
    EXPECT_EQ(w.log, (Lines{
                         "b.down(200,200 d=0,0)",
                         "b.beginDrag(210,180 d=10,-20)",
                         "b.drag(210,180 d=10,-20)",
                         "b.drag(220,160 d=10,-20)",
                         "b.drag(230,140 d=10,-20)",
                         "b.up(230,140 d=0,0)",
                         "b.endDrag(230,140 d=0,0)",
                     }));
}

TEST(UiEvents, ASceneChangeForgetsEveryPress) {
    World w;
    int clicks = 0;
    w.load([&](Scene& s) { uitest::button(s, "b", 100, 100, 100, 100, clicks); });
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.frame();
    EXPECT_TRUE(w.events().isPointerDown(0));
    // Takes effect without a frame, and the press must be gone by then. Otherwise the up below, at
    // the same spot, could count as a click.
    w.engine.scenes().loadSceneNow(0);
    EXPECT_FALSE(w.events().isPointerDown(0));
    w.pointer(0, PointerPhase::Up, 100, 100);  // the new scene's button never saw the down
    w.frame();
    EXPECT_EQ(clicks, 0);
}

TEST(UiEvents, ScreenSizeIsTheEngines) {
    World w;
    w.load([](Scene&) {});
    EXPECT_EQ(w.events().screenSize(), glm::vec2(1280, 720));
    // The new size shows at once, with no frame or reload in between.
    w.engine.setScreenSize(800, 600);
    EXPECT_EQ(w.events().screenSize(), glm::vec2(800, 600));
}

TEST(UiEvents, PointerEventsComeBeforeUpdateInTheFrame) {
    struct Both : PointerRecorder {
        using PointerRecorder::PointerRecorder;
        // update() uses this without a null check, so it has to be set before the first frame
        // runs.
        std::vector<std::string>* out = nullptr;
        void update() override { out->push_back("update"); }
    };
    World w;
    w.load([&](Scene& s) { uitest::widget(s, "o", 100, 100, 100, 100).add<Both>(w.log, "o").out = &w.log; });
    // Lets a frame pass first, so that the log, once cleared, holds the lines of exactly one
    // frame.
    w.frame();
    w.log.clear();
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.frame();
    EXPECT_EQ(w.log, (Lines{"o.down", "update"}));
}

TEST(UiEvents, APressedObjectThatIsDestroyedIsForgottenSafely) {
    World w;
    w.load([&](Scene& s) {
        uitest::widget(s, "doomed", 100, 100, 100, 100).add<PointerRecorder>(w.log, "d");
    });
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.frame();
    // Destruction is deferred, so the object outlives this call and goes while pointer 0 is still
    // down.
    w.at("doomed").destroy();
    w.frame();  // gone at the end of this frame
    // A 200 px move would begin a drag and the up would be logged if the press still pointed at
    // the object; "d.down" staying the only line shows that neither was delivered.
    w.pointer(0, PointerPhase::Move, 300, 100);
    w.pointer(0, PointerPhase::Up, 300, 100);
    w.frame();
    EXPECT_EQ(w.log, (Lines{"d.down"}));
    EXPECT_FALSE(w.events().isPointerDown(0));
}
