/*
 * Checks the button helper and palette through the objects they produce: a button is built in a
 * test scene, then its caption, face and click callbacks are inspected. The click test drives the
 * pointer through the test world, so hit testing takes part, while the corner and color tests only
 * read values back.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"

#include <gtest/gtest.h>

using engine::Object;
using engine::PointerPhase;
using engine::Scene;

// A button's face rounds by 30 % of its height up to the limit given; its caption is a bold white
// child that never takes the touch, so a tap on the words clicks the button.
TEST(UiKit, AButtonsCaptionLeavesTheTouchToTheButton) {
    uitest::World w;
    engine::Button* play = nullptr;
    w.load([&](Scene& s) {
        play = &game::ui::button(s, "Play", nullptr, {200.0f, 100.0f}, {300.0f, 80.0f}, "PLAY", game::palette::kGo);
    });
    int clicks = 0;
    play->onClick.push_back([&clicks] { ++clicks; });

    // The caption is reached by path, as a child named Label under the name given to the button.
    Object& caption = w.at("Play/Label");
    const auto* text = caption.get<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "PLAY");
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->color, game::palette::kText);
    EXPECT_FALSE(text->raycastTarget);
    EXPECT_FLOAT_EQ(text->fontSize, 28.0f);

    // Press and release land on the button's own position, where the caption lies, so a caption
    // that took the touch would leave clicks at 0.
    w.pointer(0, PointerPhase::Down, 200.0f, 100.0f);
    w.pointer(0, PointerPhase::Up, 200.0f, 100.0f);
    w.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(UiKit, ButtonCornersFollowTheHeightUpToTheLimit) {
    struct Case {
        float height;
        float maxCorner;
        float corner;
    };
    // 30 % of 40 is 12 and of 50 is 15, both under their limits; 100 gives 30, cut to 22, and 70
    // gives 21, cut to 20.
    const Case cases[] = {{40.0f, 22.0f, 12.0f}, {100.0f, 22.0f, 22.0f}, {70.0f, 20.0f, 20.0f}, {50.0f, 18.0f, 15.0f}};
    uitest::World w;
    Scene& s = w.load([](Scene&) {});
    for (const Case& c : cases) {
        engine::Button& b = game::ui::button(s, "B", nullptr, {0.0f, 0.0f}, {200.0f, c.height}, "", game::palette::kQuiet,
                                             28.0f, c.maxCorner);
        const auto* face = b.object().get<engine::Image>();
        ASSERT_NE(face, nullptr);
        EXPECT_FLOAT_EQ(face->cornerRadius, c.corner) << "height " << c.height;
        EXPECT_EQ(face->color, game::palette::kQuiet);
        EXPECT_EQ(b.object().childCount(), 0u) << "an empty caption makes no label";
    }
}

TEST(UiKit, OpaqueKeepsTheColorAndDropsTheSeeThrough) {
    EXPECT_EQ(game::palette::opaque(game::palette::kPanel), glm::vec4(0.10f, 0.14f, 0.27f, 1.0f));
    EXPECT_EQ(game::palette::opaque(game::palette::kText), game::palette::kText);
}
