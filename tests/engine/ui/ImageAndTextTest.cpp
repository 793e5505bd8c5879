/*
 * Checks the fill fraction of an image and the order in which a scene's graphics are drawn. Each
 * test builds a small scene through World and reads the result straight from the components, so no
 * frame has to run.
 */
#include "UiTestSupport.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Image;
using engine::Scene;
using uitest::World;

TEST(UiImage, FillFractionIsClampedToZeroToOne) {
    World w;
    w.load([](Scene& s) { uitest::widget(s, "bar", 0, 0, 100, 10); });
    auto* bar = w.at("bar").get<Image>();
    EXPECT_EQ(bar->fillAmount(), 1.0f);  // a full picture unless told otherwise
    bar->setFillAmount(0.009f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.009f);
    bar->setFillAmount(1.0f + 0.009f);  // the loading bar's last step overshoots
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    bar->setFillAmount(-0.5f);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    // NaN compares false with everything, so a clamp made only of comparisons could let it
    // through; it has to come out as an empty bar, while infinity clamps to full like any
    // overshoot.
    bar->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    bar->setFillAmount(std::numeric_limits<float>::infinity());
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST(UiImage, DrawOrderIsDepthFirstAndSkipsWhatIsHidden) {
    World w;
    w.load([](Scene& s) {
        engine::Object& a = uitest::widget(s, "a", 0, 0, 10, 10);
        uitest::widget(s, "a1", 0, 0, 10, 10, &a);
        engine::Object& hidden = uitest::widget(s, "a2", 0, 0, 10, 10, &a);
        uitest::widget(s, "a2x", 0, 0, 10, 10, &hidden);
        // a2x stays active itself, yet drops out of the list because its parent is inactive.
        hidden.setActive(false);
        uitest::widget(s, "b", 0, 0, 10, 10);
        s.createObject("noRect").add<Image>();  // never drawn: no rect
        uitest::widget(s, "off", 0, 0, 10, 10).get<Image>()->setEnabled(false);
        // Text is listed beside images, and its rect may be added after it.
        auto& label = s.createObject("label").add<engine::Text>("03", 32.0f);
        label.object().add<engine::RectTransform>();
    });
    std::vector<std::string> names;
    for (engine::Graphic* g : engine::Graphic::inDrawOrder(*w.engine.activeScene())) {
        names.push_back(g->object().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b", "label"}));
}
