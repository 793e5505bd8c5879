// A layout button's drag: follows the finger step by step, refuses every step that puts a corner
// off the screen, keeps its depth, and owns the shared `move` flag while it lasts.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/buttonset.h"
#include "game/controls/mousedrag.h"

#include <gtest/gtest.h>

namespace {

// Calls a button's begin, drag and end handlers directly with hand-made events, so no picking by
// the event system is involved. Each drag event asks for a move by the finger's change since the
// last event, and the move is kept only if the whole button stays on the screen. Begin has to come
// first, as it sets the point the first change is measured from. It also raises the static
// `buttonset::move`, which the end of the drag or hiding the button lowers again.
constexpr int kFixtureScene = 7;

// One button on a 1280 x 720 screen, driven by hand-made drag events.
struct DragWorld {
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    engine::Object* button = nullptr;
    game::mousedrag* drag = nullptr;

    DragWorld(glm::vec2 size, float scale, glm::vec3 at) {
        engine::Log::setEcho(false);
        // The builder runs inside loadSceneNow below; until then button and drag are null.
        engine.scenes().registerScene(kFixtureScene, "DragFixture", [this, size, scale, at](engine::Scene& s) {
            button = &s.createObject("Button");
            button->transform().setPosition(at);
            button->transform().setLocalScale({scale, scale, 0.4166667f});
            button->add<engine::RectTransform>(size);
            drag = &button->add<game::mousedrag>();
        });
        engine.scenes().loadSceneNow(kFixtureScene);
        host.runFrames(1);
        // The flag is static, so a value left by an earlier test has to be cleared here.
        game::buttonset::move = false;
    }
    ~DragWorld() { engine.scenes().unloadAll(); }

    static engine::PointerEvent at(glm::vec2 p) {
        engine::PointerEvent e;
        e.position = p;
        e.dragging = true;
        return e;
    }
    glm::vec3 position() const { return button->transform().position(); }
};

}  // namespace

TEST(mousedrag, AStepIsKeptOnlyWhenAllFourCornersStayOnTheScreen) {
    struct Case {
        const char* what;
        glm::vec2 size;
        float scale;
        glm::vec3 start;
        glm::vec2 step;
        bool kept;
    };
    // A size of 100 at scale 1 reaches 50 px each way. From x = 1220 a step of 10 puts the right
    // corner on 1280 and is refused, while 9.5 ends at 1279.5 and is kept. At scale 2 the reach is
    // 100, so 1100 + 100 + 100 = 1300 is off. A button partly off at x = 20 must clear the edge in
    // a single step: 30 does, 10 does not.
    const Case cases[] = {
        {"left corner onto x = 0", {100, 100}, 1.0f, {60, 360, 0}, {-10, 0}, true},
        {"left corner past x = 0", {100, 100}, 1.0f, {60, 360, 0}, {-10.5f, 0}, false},
        {"bottom corner onto y = 0", {100, 100}, 1.0f, {640, 60, 0}, {0, -10}, true},
        {"right corner onto x = width", {100, 100}, 1.0f, {1220, 360, 0}, {10, 0}, false},
        {"right corner just short of the width", {100, 100}, 1.0f, {1220, 360, 0}, {9.5f, 0}, true},
        {"top corner onto y = height", {100, 100}, 1.0f, {640, 660, 0}, {0, 10}, false},
        {"top corner just short of the height", {100, 100}, 1.0f, {640, 660, 0}, {0, 9.75f}, true},
        {"a diagonal that leaves by one axis only", {100, 100}, 1.0f, {1220, 360, 0}, {15, -15}, false},
        {"partly off: a small step that leaves it off", {100, 100}, 1.0f, {20, 360, 0}, {10, 0}, false},
        {"partly off: one step that brings it all on", {100, 100}, 1.0f, {20, 360, 0}, {30, 0}, true},
        {"larger than the screen", {1400, 100}, 1.0f, {640, 360, 0}, {1, 0}, false},
        {"taller than the screen", {100, 800}, 1.0f, {640, 360, 0}, {0, -1}, false},
        {"a step a small size allows, a large size refuses", {100, 100}, 2.0f, {1100, 360, 0}, {100, 0}, false},
        {"the same step at size 1", {100, 100}, 1.0f, {1100, 360, 0}, {100, 0}, true},
    };
    for (const Case& c : cases) {
        DragWorld w(c.size, c.scale, c.start);
        // The finger need not be on the button, since only the difference between two events
        // counts.
        const glm::vec2 finger{300.0f, 300.0f};
        w.drag->onBeginDrag(DragWorld::at(finger));
        w.drag->onDrag(DragWorld::at(finger + c.step));
        // A refused step leaves the button exactly where it was: it is not pushed up to the edge,
        // nor moved along the one axis that had room.
        const glm::vec3 expected = c.kept ? c.start + glm::vec3(c.step, 0.0f) : c.start;
        EXPECT_EQ(w.position(), expected) << c.what;
        // The finger is remembered even when the step is refused, so refused distance does not
        // pile up.
        EXPECT_EQ(w.drag->lastMousePosition, finger + c.step) << c.what;
    }
}

TEST(mousedrag, ARefusedStepIsLostAndMovingBackMovesAtOnce) {
    DragWorld w({100, 100}, 1.0f, {1200, 360, 0});
    glm::vec2 finger{900.0f, 300.0f};
    w.drag->onBeginDrag(DragWorld::at(finger));
    for (int k = 0; k < 5; ++k) {
        finger.x += 10.0f;
        w.drag->onDrag(DragWorld::at(finger));
    }
    // 1200 -> 1210 -> 1220; the next three would put the right edge at 1280 or beyond.
    EXPECT_EQ(w.position().x, 1220.0f);
    finger.x -= 10.0f;
    w.drag->onDrag(DragWorld::at(finger));
    // The finger is still 40 px right of its start, yet the button moves back by the full 10 at
    // once, as the three refused steps were forgotten.
    EXPECT_EQ(w.position().x, 1210.0f);
}

TEST(mousedrag, ADragKeepsTheDepthAndOwnsTheMoveFlagUntilItEnds) {
    DragWorld w({100, 100}, 1.0f, {640, 360, 7.5f});
    // Cleared after the fixture is built, so the exact list compared below holds the lines of this
    // drag alone.
    engine::Log::clear();
    w.drag->onBeginDrag(DragWorld::at({100, 100}));
    EXPECT_TRUE(game::buttonset::move);
    w.drag->onDrag(DragWorld::at({130, 80}));
    // The finger went from 100, 100 to 130, 80, a change of +30 and -20; the depth of 7.5 is
    // carried over.
    EXPECT_EQ(w.position(), glm::vec3(670.0f, 340.0f, 7.5f));
    w.drag->onEndDrag(DragWorld::at({130, 80}));
    EXPECT_FALSE(game::buttonset::move);
    EXPECT_EQ(engine::Log::lines(), (std::vector<std::string>{"[controls] Begin Drag", "[controls] End Drag"}));

    // Hidden in mid-drag, the button gets no end from the event system: the drag ends anyway.
    w.drag->onBeginDrag(DragWorld::at({100, 100}));
    w.button->setActive(false);
    // Checked without running a frame: hiding the button has to lower the flag at once.
    EXPECT_FALSE(game::buttonset::move);
    // Hiding a button that is not being dragged leaves another button's drag alone.
    w.button->setActive(true);
    // Set by hand to stand for a drag of some other button. Only the button that is being dragged
    // may lower the flag when hidden.
    game::buttonset::move = true;
    w.button->setActive(false);
    EXPECT_TRUE(game::buttonset::move);
    game::buttonset::move = false;
}
