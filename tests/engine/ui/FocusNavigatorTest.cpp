#include "UiTestSupport.h"

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <array>

using uitest::World;

namespace {

// Children sit relative to their panel's center, the middle of the screen.
constexpr float kCx = 640.0f, kCy = 360.0f;

// A panel with a 3 × 2 grid of buttons (A B C over D E F) and a slider under them.
struct Grid {
    World w;
    std::array<int, 6> clicks{};
    engine::Slider* slider = nullptr;

    explicit Grid(bool withScope = true) {
        w.engine.system<engine::FocusNavigator>();
        w.load([this, withScope](engine::Scene& s) {
            engine::Object& panel = uitest::widget(s, "Panel", kCx, kCy, 1280.0f, 720.0f);
            const char* names[] = {"A", "B", "C", "D", "E", "F"};
            for (int k = 0; k < 6; ++k) {
                uitest::button(s, names[k], 400.0f + 200.0f * static_cast<float>(k % 3) - kCx, (k < 3 ? 500.0f : 350.0f) - kCy,
                               150.0f, 80.0f, clicks[static_cast<std::size_t>(k)], &panel);
            }
            engine::Object& bar = uitest::widget(s, "Volume", 600.0f - kCx, 200.0f - kCy, 400.0f, 40.0f, &panel);
            slider = &bar.add<engine::Slider>(0.0f, 1.0f, 0.5f);
            if (withScope) {
                panel.add<engine::FocusScope>();
            }
        });
        w.frame();
    }
    engine::FocusNavigator& nav() { return w.engine.system<engine::FocusNavigator>(); }
    std::string focused() { return nav().focused() != nullptr ? nav().focused()->name() : std::string("-"); }
    void key(const char* name) {
        w.engine.input().setKey(name, true);
        w.frame();
        w.engine.input().setKey(name, false);
        w.frame();
    }
};

}  // namespace

TEST(FocusNavigator, ArrowsMoveToTheNearestWidgetThatWay) {
    Grid g;
    EXPECT_EQ(g.focused(), "A");  // no first focus given: the top-left widget
    EXPECT_TRUE(g.w.at("Panel/A").get<engine::Selectable>()->focused);
    const std::array<std::pair<const char*, const char*>, 7> steps{{
        {"Right", "B"}, {"Right", "C"}, {"Right", "C"}, {"Down", "F"}, {"Left", "E"}, {"Down", "Volume"}, {"Up", "E"},
    }};
    for (const auto& [keyName, expected] : steps) {
        g.key(keyName);
        EXPECT_EQ(g.focused(), expected) << "after " << keyName;
    }
    EXPECT_FALSE(g.w.at("Panel/A").get<engine::Selectable>()->focused);
}

TEST(FocusNavigator, TabWalksInReadingOrderAndShiftTabBackWrapping) {
    Grid g;
    g.key("Tab");
    EXPECT_EQ(g.focused(), "B");
    g.w.engine.input().setKey("Left Shift", true);
    g.key("Tab");
    EXPECT_EQ(g.focused(), "A");
    g.key("Tab");
    EXPECT_EQ(g.focused(), "Volume");  // from the first back to the last
}

TEST(FocusNavigator, EnterSpaceAndPadAClickTheFocusedButton) {
    Grid g;
    g.key("Return");
    g.key("Space");
    g.w.engine.input().setButton("a", true);
    g.w.frame();
    EXPECT_EQ(g.clicks[0], 3);
    EXPECT_EQ(g.clicks[1], 0);
}

TEST(FocusNavigator, PadDpadAndStickMoveOncePerTilt) {
    Grid g;
    g.w.engine.input().setButton("dpright", true);
    g.w.frame();
    EXPECT_EQ(g.focused(), "B");
    g.w.engine.input().setAxis("lefty", 0.9f);  // the pad's y grows downwards
    g.w.frame();
    g.w.frame();
    EXPECT_EQ(g.focused(), "E");  // held: one move, not one per frame
    g.w.engine.input().setAxis("lefty", 0.0f);
    g.w.frame();
    g.w.engine.input().setAxis("lefty", -0.9f);
    g.w.frame();
    EXPECT_EQ(g.focused(), "B");
}

TEST(FocusNavigator, LeftAndRightMoveAFocusedSlider) {
    Grid g;
    g.nav().setFocus(&g.w.at("Panel/Volume"));
    g.key("Right");
    EXPECT_FLOAT_EQ(g.slider->value(), 0.6f);
    g.key("Left");
    g.key("Left");
    EXPECT_FLOAT_EQ(g.slider->value(), 0.4f);
    EXPECT_EQ(g.focused(), "Volume");
}

TEST(FocusNavigator, SkipsCoveredAndDisabledWidgetsAndTakesTheTopPanel) {
    Grid g;
    g.w.at("Panel/B").get<engine::Selectable>()->interactable = false;
    g.key("Right");
    EXPECT_EQ(g.focused(), "C");
    // A dialog over the panel: its own scope on top, its first focus given.
    engine::Scene& s = *g.w.engine.activeScene();
    engine::Object& dialog = uitest::widget(s, "Dialog", kCx, kCy, 1280.0f, 720.0f);
    int yes = 0, no = 0;
    uitest::button(s, "Yes", 500.0f - kCx, 0.0f, 150.0f, 80.0f, yes, &dialog);
    engine::Object& noButton = uitest::button(s, "No", 700.0f - kCx, 0.0f, 150.0f, 80.0f, no, &dialog).object();
    dialog.add<engine::FocusScope>().firstFocus = {&noButton};
    g.w.frame();
    EXPECT_EQ(g.focused(), "No");
    g.key("Left");
    EXPECT_EQ(g.focused(), "Yes");
    g.key("Down");  // nothing of the panel beneath is reachable
    EXPECT_EQ(g.focused(), "Yes");
    dialog.setActive(false);
    g.w.frame();
    EXPECT_EQ(g.focused(), "A");
}

// The navigator keeps the scene's widgets between frames; what changes without changing the
// scene's shape (a cover moved or switched off, a scope disabled) must still count at once.
TEST(FocusNavigator, MovesAndSwitchesThatKeepTheSceneShapeCountAtOnce) {
    Grid g;
    engine::Scene& s = *g.w.engine.activeScene();
    engine::Object& cover = uitest::widget(s, "Cover", -500.0f, -500.0f, 160.0f, 90.0f);
    g.w.frame();
    g.key("Right");
    EXPECT_EQ(g.focused(), "B");
    g.key("Left");
    cover.transform().setLocalPosition({600.0f, 500.0f, 0.0f});  // over B
    g.w.frame();
    g.key("Right");
    EXPECT_EQ(g.focused(), "C");
    cover.get<engine::Image>()->setEnabled(false);
    g.w.frame();
    EXPECT_EQ(g.focused(), "A");  // the reachable widgets changed: the first takes the focus
    g.key("Right");
    EXPECT_EQ(g.focused(), "B");
    g.w.at("Panel").get<engine::FocusScope>()->setEnabled(false);
    g.w.frame();
    EXPECT_EQ(g.focused(), "-");
    EXPECT_EQ(g.nav().topScope(), nullptr);
}

TEST(FocusNavigator, WithoutAScopeTheKeysAreLeftAlone) {
    Grid g(false);
    g.key("Right");
    g.key("Return");
    EXPECT_EQ(g.focused(), "-");
    EXPECT_EQ(g.clicks[0] + g.clicks[1], 0);
}

TEST(EventSystemHover, TheMouseOverAButtonHighlightsIt) {
    Grid g;
    auto* b = g.w.at("Panel/B").get<engine::Selectable>();
    g.w.pointer(0, engine::PointerPhase::Move, 600.0f, 500.0f);
    g.w.frame();
    EXPECT_TRUE(b->hovered);
    EXPECT_EQ(b->currentTint(), b->highlightedTint);
    g.w.pointer(0, engine::PointerPhase::Move, 10.0f, 10.0f);
    g.w.frame();
    EXPECT_FALSE(b->hovered);
    EXPECT_EQ(b->currentTint(), b->normalTint);
}
