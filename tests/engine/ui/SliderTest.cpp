/*
 * Checks how a slider turns code calls and pointer drags into a value, and when it tells its
 * listeners. SliderWorld loads one slider and logs each notified value in changes, so a test can
 * compare both the final value and the exact list of notifications. Pointer events are only queued
 * by pointer(), so a frame has to run before their effect can be read.
 */
#include "UiTestSupport.h"

#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <limits>

using engine::PointerPhase;
using engine::Scene;
using engine::Slider;
using uitest::World;

namespace {

struct SliderWorld : World {
    std::vector<float> changes;
    Slider* slider = nullptr;

    // A 200×20 track from x = 100 to 300 at y = 100, range 1..1.4 (a wheel-scale slider).
    SliderWorld() {
        load([this](Scene& s) {
            auto& sl = uitest::widget(s, "slider", 200, 100, 200, 20).add<Slider>(1.0f, 1.4f, 1.2f);
            sl.onValueChanged.push_back([this](float v) { changes.push_back(v); });
        });
        slider = at("slider").get<Slider>();
    }
};

}  // namespace

TEST(UiSlider, ValueIsClampedToTheRange) {
    SliderWorld w;
    EXPECT_FLOAT_EQ(w.slider->value(), 1.2f);
    w.slider->setValue(0.0f);  // "the slider clamps a value below its minimum to the minimum"
    EXPECT_EQ(w.slider->value(), 1.0f);
    w.slider->setValue(9.0f);
    EXPECT_EQ(w.slider->value(), 1.4f);
    EXPECT_EQ(w.changes, (std::vector<float>{1.0f, 1.4f}));
}

TEST(UiSlider, CodeChangesNotifyAndOnlyRealChangesDo) {
    SliderWorld w;
    w.slider->setValue(1.3f);
    w.slider->setValue(1.3f);  // same value: nothing
    w.slider->setValue(2.0f);  // → 1.4
    w.slider->setValue(5.0f);  // → 1.4 again: nothing
    w.slider->setValueWithoutNotify(1.1f);
    EXPECT_FLOAT_EQ(w.slider->value(), 1.1f);
    // The silent 1.1 lies below the new minimum, so it is raised to 1.25; the log therefore goes
    // from 1.4 to 1.25 without showing 1.1.
    w.slider->setMinValue(1.25f);  // re-clamps the value, which notifies
    w.slider->setMaxValue(1.5f);   // the value stays: nothing
    EXPECT_EQ(w.changes, (std::vector<float>{1.3f, 1.4f, 1.25f}));
    // NaN must not be stored: the value reads 1.25, here both the earlier value and the minimum.
    w.slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(w.slider->value(), 1.25f);
}

TEST(UiSlider, WholeNumbersRoundTheValue) {
    SliderWorld w;
    w.slider->setRange(0.0f, 10.0f);
    // Leaves only the notifications caused by rounding in the log.
    w.changes.clear();
    w.slider->setWholeNumbers(true);  // 1.2 → 1
    w.slider->setValue(3.5f);         // halves away from zero
    w.slider->setValue(3.6f);         // still 4: nothing
    EXPECT_EQ(w.changes, (std::vector<float>{1.0f, 4.0f}));
    EXPECT_FLOAT_EQ(w.slider->normalizedValue(), 0.4f);
}

TEST(UiSlider, HandlersMaySetTheValueAgain) {
    SliderWorld w;
    // Runs after the logging handler, so 1.4 is logged before the nested call logs 1.35. The
    // nested round stops there, since 1.35 is not above 1.35.
    w.slider->onValueChanged.push_back([&w](float v) {
        if (v > 1.35f) {
            w.slider->setValue(1.35f);
        }
    });
    w.slider->setValue(1.4f);
    EXPECT_FLOAT_EQ(w.slider->value(), 1.35f);
    EXPECT_EQ(w.changes, (std::vector<float>{1.4f, 1.35f}));
}

TEST(UiSlider, PressingAndDraggingAlongTheTrackSetsTheValue) {
    SliderWorld w;
    w.pointer(0, PointerPhase::Down, 100, 100);  // left end: min
    w.frame();
    EXPECT_EQ(w.slider->value(), 1.0f);
    EXPECT_TRUE(w.slider->pressed());
    // 150 of 200 px is 0.75, and 1 + 0.75 × 0.4 = 1.3.
    w.pointer(0, PointerPhase::Move, 250, 104);  // 3/4 along
    w.frame();
    EXPECT_FLOAT_EQ(w.slider->value(), 1.3f);
    w.pointer(0, PointerPhase::Move, 900, 300);  // far off the track: still the slider's drag
    w.frame();
    EXPECT_EQ(w.slider->value(), 1.4f);
    w.pointer(0, PointerPhase::Up, 900, 300);
    w.frame();
    EXPECT_FALSE(w.slider->pressed());
    // Press and two moves give one change each; the release at the last point adds none.
    ASSERT_EQ(w.changes.size(), 3u);
    EXPECT_EQ(w.changes.back(), 1.4f);
}

TEST(UiSlider, DirectionChoosesWhichEndIsTheMinimum) {
    SliderWorld w;
    w.slider->direction = Slider::Direction::RightToLeft;
    // x = 150 is a quarter from the left, so three quarters from the right end: 1.3. In the
    // vertical case the track runs from y = 90 to 110, so y = 110 is the maximum.
    EXPECT_FLOAT_EQ(w.slider->valueAtPoint({150, 100}), 1.3f);
    w.slider->direction = Slider::Direction::BottomToTop;
    EXPECT_FLOAT_EQ(w.slider->valueAtPoint({150, 110}), 1.4f);
}

TEST(UiSlider, NotInteractableIgnoresTouchesButNotCode) {
    SliderWorld w;
    w.slider->interactable = false;
    w.pointer(0, PointerPhase::Down, 100, 100);
    w.pointer(0, PointerPhase::Move, 300, 100);
    w.pointer(0, PointerPhase::Up, 300, 100);
    w.frame();
    EXPECT_FLOAT_EQ(w.slider->value(), 1.2f);
    // Setting the value through the event system still succeeds and notifies while interactable is
    // false.
    EXPECT_TRUE(w.events().setSliderValue(w.at("slider"), 1.0f));
    EXPECT_EQ(w.slider->value(), 1.0f);
    EXPECT_EQ(w.changes, (std::vector<float>{1.0f}));
}
