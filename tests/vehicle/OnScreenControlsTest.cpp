// When the on-screen driving controls show: Auto (a touch shows them, keyboard or pad driving
// without touches hides them), Always and Never, and the stand-ins shown while they hide.
#include "vehicle/DriveButton.h"
#include "vehicle/DriveControls.h"
#include "vehicle/TouchArea.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

using vehicle::DriveAction;
using vehicle::DriveButton;
using vehicle::DriveControls;
using vehicle::OnScreenControls;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A driving canvas as the gameplay scene makes it: the touch area first, then the twelve
// controls, and a stand-in pause button beside it.
struct TouchCanvas {
    std::array<engine::Object*, vehicle::kDriveControlCount> widgets{};
    engine::Object* standIn = nullptr;
    DriveControls* controls = nullptr;
    int pauseClicks = 0;

    static engine::Object& rect(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 at,
                                glm::vec2 size, float alpha) {
        engine::Object& o = s.createObject(name, parent);
        o.transform().setPosition({at.x, at.y, 0.0f});
        o.add<engine::RectTransform>(size);
        o.add<engine::Image>(glm::vec4(1.0f, 1.0f, 1.0f, alpha));
        return o;
    }
    void build(engine::Scene& s) {
        engine::Object& root = s.createObject("CarCanvas");
        engine::Object& area = rect(s, "TouchArea", &root, {640.0f, 360.0f}, {1280.0f, 720.0f}, 0.0f);
        for (int k = 0; k < vehicle::kDriveControlCount; ++k) {
            engine::Object& w = rect(s, "Control" + std::to_string(k), &root, {100.0f + 90.0f * static_cast<float>(k), 100.0f},
                                     {80.0f, 80.0f}, 1.0f);
            if (k == static_cast<int>(DriveAction::Pause)) {
                w.add<engine::Button>().onClick.push_back([this] { ++pauseClicks; });
            } else {
                w.add<DriveButton>(static_cast<DriveAction>(k));
            }
            widgets[static_cast<std::size_t>(k)] = &w;
        }
        standIn = &s.createObject("HudPause");
        controls = &root.add<DriveControls>();
        controls->controls = widgets;
        controls->touchArea = &area;
        controls->standIns = {standIn};
        area.add<vehicle::TouchArea>().controls = controls;
    }
    engine::Object& widget(DriveAction a) { return *widgets[static_cast<std::size_t>(a)]; }
    glm::vec2 center(DriveAction a) { return widget(a).get<engine::RectTransform>()->center(); }
    bool drawn(DriveAction a) { return widget(a).get<engine::Image>()->isActiveAndEnabled(); }
    // What the player sees: the controls' pictures or the stand-in, never both.
    bool shown() {
        const bool visible = controls->controlsShown();
        EXPECT_EQ(drawn(DriveAction::Gas), visible);
        EXPECT_EQ(drawn(DriveAction::Pause), visible);
        EXPECT_EQ(standIn->activeSelf(), !visible);
        return visible;
    }
};

struct Fixture {
    TouchCanvas canvas;
    engine::Engine e;

    explicit Fixture(OnScreenControls setting) {
        DriveControls::setOnScreenControls(e, setting);
        e.system<engine::EventSystem>();
        e.scenes().registerScene(0, "drive", [this](engine::Scene& s) { canvas.build(s); });
        e.scenes().loadSceneNow(0);
        e.frame(kFrame);
    }
    void seconds(double s) {
        for (double t = 0.0; t < s; t += kFrame) {
            e.frame(kFrame);
        }
    }
    void pointer(int id, engine::PointerPhase phase, glm::vec2 at) {
        e.input().pushPointer({id, phase, at});
        e.frame(kFrame);
    }
    void tapKey(const char* key) {
        e.input().setKey(key, true);
        e.frame(kFrame);
        e.input().setKey(key, false);
        e.frame(kFrame);
    }
};

TEST(OnScreenControls, AutoHidesUntilATouchWhichPressesTheControlUnderIt) {
    Fixture f(OnScreenControls::Auto);
    EXPECT_FALSE(f.canvas.shown());
    f.tapKey("Escape");  // hidden controls still take their keys
    EXPECT_EQ(f.canvas.pauseClicks, 1);
    f.e.input().setKey("Up", true);
    f.seconds(4.0);
    EXPECT_FALSE(f.canvas.shown());
    f.e.input().setKey("Up", false);

    // A finger where the gas pedal sits shows the controls and presses the gas at once.
    f.pointer(1, engine::PointerPhase::Down, f.canvas.center(DriveAction::Gas));
    EXPECT_TRUE(f.canvas.shown());
    EXPECT_TRUE(f.canvas.widget(DriveAction::Gas).get<DriveButton>()->pressedByPointer());
    EXPECT_EQ(f.canvas.controls->read().throttle, 1.0f);
    f.pointer(1, engine::PointerPhase::Up, f.canvas.center(DriveAction::Gas));
    EXPECT_FALSE(f.canvas.widget(DriveAction::Gas).get<DriveButton>()->pressed());
    EXPECT_TRUE(f.canvas.shown());

    // A touch on the shown pause control clicks it.
    f.pointer(2, engine::PointerPhase::Down, f.canvas.center(DriveAction::Pause));
    f.pointer(2, engine::PointerPhase::Up, f.canvas.center(DriveAction::Pause));
    EXPECT_EQ(f.canvas.pauseClicks, 2);
}

TEST(OnScreenControls, AutoShowsForAMousePressOnTheCourseAndNotForKeys) {
    Fixture f(OnScreenControls::Auto);
    f.tapKey("C");
    f.tapKey("Space");
    EXPECT_FALSE(f.canvas.shown());
    f.pointer(0, engine::PointerPhase::Down, {640.0f, 500.0f});  // the mouse, over no control
    EXPECT_TRUE(f.canvas.shown());
    f.pointer(0, engine::PointerPhase::Up, {640.0f, 500.0f});
    EXPECT_EQ(f.canvas.controls->read().throttle, 0.0f);
    EXPECT_EQ(f.canvas.pauseClicks, 0);

    // Shown once, they stay shown in the next scene (a restart) until the keys drive.
    f.e.scenes().loadSceneNow(0);
    f.e.frame(kFrame);
    EXPECT_TRUE(f.canvas.shown());
}

struct DeviceDrive {
    const char* what;
    void (*hold)(engine::Input&, bool);
};

class AutoHides : public ::testing::TestWithParam<DeviceDrive> {};

// Driving with a device hides the controls once no touch came for kHideAfterSeconds; a finger
// resting on a control counts as touching all the while.
TEST_P(AutoHides, WhenADeviceDrivesWithoutTouches) {
    const DeviceDrive& d = GetParam();
    Fixture f(OnScreenControls::Auto);
    f.pointer(1, engine::PointerPhase::Down, {640.0f, 500.0f});
    f.pointer(1, engine::PointerPhase::Up, {640.0f, 500.0f});
    ASSERT_TRUE(f.canvas.shown());
    f.seconds(5.0);  // no device: nothing hides them
    EXPECT_TRUE(f.canvas.shown()) << d.what;

    f.pointer(1, engine::PointerPhase::Down, f.canvas.center(DriveAction::Brake));
    d.hold(f.e.input(), true);
    f.seconds(DriveControls::kHideAfterSeconds + 1.0);
    EXPECT_TRUE(f.canvas.shown()) << d.what << ": a finger is on the brake";
    f.pointer(1, engine::PointerPhase::Up, f.canvas.center(DriveAction::Brake));
    f.seconds(DriveControls::kHideAfterSeconds - 0.5);
    EXPECT_TRUE(f.canvas.shown()) << d.what << ": the touch is recent";
    f.seconds(0.6);
    EXPECT_FALSE(f.canvas.shown()) << d.what;
    d.hold(f.e.input(), false);
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardAndPad, AutoHides,
    ::testing::Values(DeviceDrive{"arrow up", [](engine::Input& in, bool on) { in.setKey("Up", on); }},
                      DeviceDrive{"D steers", [](engine::Input& in, bool on) { in.setKey("D", on); }},
                      DeviceDrive{"pad trigger", [](engine::Input& in, bool on) { in.setAxis("triggerright", on ? 1.0f : 0.0f); }},
                      DeviceDrive{"pad stick", [](engine::Input& in, bool on) { in.setAxis("leftx", on ? -0.8f : 0.0f); }},
                      DeviceDrive{"H (headlights) held", [](engine::Input& in, bool on) { in.setKey("H", on); }}));

struct FixedCase {
    OnScreenControls setting;
    bool shown;
};

class FixedSetting : public ::testing::TestWithParam<FixedCase> {};

// Always and Never ignore touches and keys; the touch area is not there to catch anything.
TEST_P(FixedSetting, IgnoresTouchesAndKeys) {
    const FixedCase& c = GetParam();
    Fixture f(c.setting);
    EXPECT_EQ(f.canvas.shown(), c.shown);
    EXPECT_FALSE(f.canvas.controls->touchArea->activeSelf());
    f.pointer(1, engine::PointerPhase::Down, {640.0f, 500.0f});
    f.pointer(1, engine::PointerPhase::Up, {640.0f, 500.0f});
    EXPECT_EQ(f.canvas.shown(), c.shown);
    f.e.input().setKey("Up", true);
    f.seconds(DriveControls::kHideAfterSeconds + 1.0);
    EXPECT_EQ(f.canvas.shown(), c.shown);
    f.tapKey("P");  // keys tap the pause control either way
    EXPECT_EQ(f.canvas.pauseClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(AlwaysAndNever, FixedSetting,
                         ::testing::Values(FixedCase{OnScreenControls::Always, true}, FixedCase{OnScreenControls::Never, false}));

// A setting changed while driving takes effect in the next frame; Auto starts hidden again.
TEST(OnScreenControls, ASettingChangedWhileDrivingAppliesAtOnce) {
    Fixture f(OnScreenControls::Never);
    DriveControls::setOnScreenControls(f.e, OnScreenControls::Always);
    f.e.frame(kFrame);
    EXPECT_TRUE(f.canvas.shown());
    DriveControls::setOnScreenControls(f.e, OnScreenControls::Auto);
    f.e.frame(kFrame);
    EXPECT_FALSE(f.canvas.shown());
    EXPECT_TRUE(f.canvas.controls->touchArea->activeSelf());
}

}  // namespace
