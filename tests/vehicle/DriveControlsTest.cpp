// Driving controls: keyboard, pad and on-screen controls merged, the control mode, held inputs, key taps.
#include "VehicleTestSupport.h"

#include "vehicle/DriveButton.h"
#include "vehicle/DriveControls.h"
#include "vehicle/SteeringWheel.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace vehicle_test;
using vehicle::ControlMode;
using vehicle::DriveAction;
using vehicle::DriveButton;
using vehicle::DriveControls;
using vehicle::DriveInputs;

namespace {

// Checks how keyboard, pad, pointer and code-held values become one set of drive inputs, and how
// those reach the car. The table test calls readDevices on a bare Input, the CarScenario tests
// step a car and read its applied inputs, and the others build a Canvas in an engine and look at
// its widgets. Engine tests set the input, run a frame and then check, because taps, clicks and
// the car's inputs are worked out during the frame. The control mode, key bindings and held inputs
// belong to the engine, not the scene, so they can be set before a scene is loaded.
struct DeviceCase {
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> buttons;
    // Filled by position in the table: throttle, brake, steering (-1 left to 1 right), handbrake,
    // boost. An empty pair of braces means all zero and false.
    DriveInputs expected;
    const char* comment;
};

class Devices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(Devices, MapOntoTheSameInputs) {
    const DeviceCase& c = GetParam();
    engine::Input input;
    for (const auto& k : c.keys) {
        input.setKey(k, true);
    }
    for (const auto& [a, v] : c.axes) {
        input.setAxis(a, v);
    }
    for (const auto& b : c.buttons) {
        input.setButton(b, true);
    }
    const DriveInputs in = DriveControls::readDevices(input, vehicle::KeyBindings::defaults());
    // The tolerance covers the rounded table values: 0.4737 stands for 0.47368.
    EXPECT_NEAR(in.throttle, c.expected.throttle, 1e-4f) << c.comment;
    EXPECT_NEAR(in.brake, c.expected.brake, 1e-4f) << c.comment;
    EXPECT_NEAR(in.steering, c.expected.steering, 1e-4f) << c.comment;
    EXPECT_EQ(in.handbrake, c.expected.handbrake) << c.comment;
    EXPECT_EQ(in.boost, c.expected.boost) << c.comment;
}

// The half trigger shows that the range past the dead zone is stretched back to 0..1: (0.5 - 0.05)
// / 0.95 = 0.4737, not 0.5 or 0.45. Opposite keys add up to 0, so holding both arrows steers
// straight.
INSTANTIATE_TEST_SUITE_P(
    KeyboardAndPad, Devices,
    ::testing::Values(DeviceCase{{}, {}, {}, {}, "nothing held"},
                      DeviceCase{{"Up"}, {}, {}, {1, 0, 0, false, false}, "arrow up is gas"},
                      DeviceCase{{"W", "D"}, {}, {}, {1, 0, 1, false, false}, "W gas, D right"},
                      DeviceCase{{"S", "A", "Space"}, {}, {}, {0, 1, -1, true, false}, "S brake, A left, space handbrake"},
                      DeviceCase{{"Left", "Right"}, {}, {}, {}, "both arrows cancel"},
                      DeviceCase{{"Left Shift"}, {}, {}, {0, 0, 0, false, true}, "shift is nitro"},
                      DeviceCase{{}, {{"triggerright", 0.5f}, {"leftx", -1.0f}}, {}, {0.4737f, 0, -1, false, false},
                                 "half trigger past its dead zone, stick full left"},
                      DeviceCase{{}, {{"leftx", 0.1f}, {"triggerleft", 1.0f}}, {"b", "a"}, {0, 1, 0, true, true},
                                 "stick inside its dead zone; pad b handbrake, a nitro"}));

// Held values are optional per field: a set field overrides the devices, an unset one leaves them
// alone. A second hold only overwrites the fields it sets.
TEST(DriveControlsTest, HeldInputsReplaceTheDevicesUntilReleased) {
    CarScenario sc(cars().at(0), flatFloor);
    // CarScenario builds the car with the Script source, which takes its inputs from setInputs.
    // The devices and held inputs are tested here through the Player source.
    sc.car().inputSource = vehicle::InputSource::Player;
    sc.settle();
    vehicle::HeldInputs hold;
    hold.throttle = 1.0f;
    hold.steering = 0.5f;
    DriveControls::holdInputs(sc.engine(), hold);
    sc.engine().input().setKey("Left", true);  // the held steering wins
    sc.seconds(1.0);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().throttle, 1.0f);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().steering, 0.5f);
    vehicle::HeldInputs brake;
    brake.brake = 1.0f;
    // A zero that is set differs from an unset field: it replaces the throttle of 1 held above,
    // which the merge would otherwise keep.
    brake.throttle = 0.0f;
    DriveControls::holdInputs(sc.engine(), brake);  // merges: the steering stays held
    sc.steps(1);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().brake, 1.0f);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().steering, 0.5f);
    DriveControls::releaseInputs(sc.engine());
    sc.steps(1);
    // The Left key has been down all along, so it takes over in the first step after the release.
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().steering, -1.0f);
    EXPECT_FALSE(DriveControls::heldInputs(sc.engine()).any());
}

// Sensitivity multiplies the steering after the dead zone, and the result stays within -1..1. Left
// at 0.5 gives -0.5, the stick gives 0.5 * 1.5 = 0.75, and Right at 1.5 would give 1.5 but stops
// at 1.
TEST(DriveControlsTest, SteeringSensitivityScalesThePlayersSteeringButNotHeldInputs) {
    CarScenario sc(cars().at(0), flatFloor);
    sc.car().inputSource = vehicle::InputSource::Player;
    sc.settle();
    auto& state = sc.engine().system<vehicle::DrivingState>();
    struct Case {
        float sensitivity;
        const char* key;  // nullptr: the stick at `stick`
        float stick;
        float steering;
    };
    // The stick at 0.575 reads 0.5 past its dead zone; 9 is out of range and counts as 1.5.
    for (const Case& c : {Case{0.5f, "Left", 0.0f, -0.5f}, Case{1.5f, nullptr, 0.575f, 0.75f},
                          Case{1.5f, "Right", 0.0f, 1.0f}, Case{9.0f, nullptr, 0.575f, 0.75f}}) {
        state.setSteeringSensitivity(c.sensitivity);
        if (c.key != nullptr) {
            sc.engine().input().setKey(c.key, true);
        }
        // Key cases put the stick at 0 here, so the key alone steers.
        sc.engine().input().setAxis("leftx", c.stick);
        sc.steps(1);
        EXPECT_NEAR(sc.car().appliedInputs().steering, c.steering, 1e-5f) << c.sensitivity << " " << (c.key ? c.key : "stick");
        // Without this the key of one case would still be down in the next and add to its
        // steering.
        sc.engine().input().clear();
    }
    // The autopilot and the console hold their steering exactly.
    state.setSteeringSensitivity(0.5f);
    vehicle::HeldInputs hold;
    hold.steering = 0.8f;
    DriveControls::holdInputs(sc.engine(), hold);
    sc.steps(1);
    // Scaled by the sensitivity of 0.5 this would read 0.4.
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().steering, 0.8f);
}

// A driving canvas with the twelve controls as widgets, under a DriveControls.
struct Canvas {
    // The pointers here refer to objects owned by the scene. Each build() replaces them, so one
    // copied out before a reload must not be used after it.
    DriveControls* controls = nullptr;
    // Indexed by the DriveAction value, which is why build() uses the loop counter both as index
    // and as action.
    std::array<engine::Object*, vehicle::kDriveControlCount> widgets{};
    vehicle::SteeringWheel* wheel = nullptr;
    // Kept outside the scene, so the count goes on across reloads.
    int pauseClicks = 0;

    void build(engine::Scene& s) {
        engine::Object& root = s.createObject("CarCanvas");
        for (int k = 0; k < vehicle::kDriveControlCount; ++k) {
            engine::Object& w = s.createObject("Control" + std::to_string(k), &root);
            // Widgets 80 wide stand 90 apart, which leaves a gap of 10, so a pointer on one
            // control cannot hit its neighbour.
            w.transform().setPosition({100.0f + 90.0f * static_cast<float>(k), 100.0f, 0.0f});
            w.add<engine::RectTransform>(glm::vec2(80.0f, 80.0f));
            w.add<engine::Image>(glm::vec4(1.0f));
            if (k == static_cast<int>(DriveAction::SteeringWheel)) {
                wheel = &w.add<vehicle::SteeringWheel>();
            } else if (k == static_cast<int>(DriveAction::Pause)) {
                // The callback holds this Canvas by address, so the Canvas must stay in place and
                // outlive the scene. The tests declare it before the engine, which is therefore
                // destroyed first.
                w.add<engine::Button>().onClick.push_back([this] { ++pauseClicks; });
            } else {
                w.add<DriveButton>(static_cast<DriveAction>(k));
            }
            widgets[static_cast<std::size_t>(k)] = &w;
        }
        controls = &root.add<DriveControls>();
        // Set after the loop, once all the entries are filled; DriveControls gets its own copy of
        // the array.
        controls->controls = widgets;
    }
    // Makes `e`'s active scene hold this canvas alone, one frame in.
    void loadAlone(engine::Engine& e) {
        e.scenes().registerScene(0, "drive", [this](engine::Scene& s) { build(s); });
        e.scenes().loadSceneNow(0);
        e.frame(1.0 / 60.0);
    }
    // Not for SteeringWheel or Pause: build() gives those two no DriveButton, so there would be
    // nothing to dereference.
    DriveButton& button(DriveAction a) { return *widgets[static_cast<std::size_t>(a)]->get<DriveButton>(); }
    bool shown(DriveAction a) { return widgets[static_cast<std::size_t>(a)]->activeSelf(); }
};

// Starts from the default mode, the wheel. The mode is changed through the engine, so loading the
// scene again, which builds new widgets, must not bring the wheel back.
TEST(DriveControlsTest, ModeOutlivesTheSceneAndPicksWheelOrButtons) {
    Canvas canvas;
    engine::Engine e;
    e.scenes().registerScene(0, "drive", [&](engine::Scene& s) { canvas.build(s); });
    e.scenes().loadSceneNow(0);
    e.frame(1.0 / 60.0);
    EXPECT_TRUE(canvas.shown(DriveAction::SteeringWheel));
    EXPECT_FALSE(canvas.shown(DriveAction::SteerLeft));
    EXPECT_FALSE(canvas.shown(DriveAction::SteerRight));

    DriveControls::setControlMode(e, ControlMode::Buttons);
    e.frame(1.0 / 60.0);
    EXPECT_FALSE(canvas.shown(DriveAction::SteeringWheel));
    EXPECT_TRUE(canvas.shown(DriveAction::SteerLeft));
    EXPECT_TRUE(canvas.shown(DriveAction::SteerRight));

    // A new scene: the mode is still buttons, and its controls show that from the first frame.
    e.scenes().loadSceneNow(0);
    // No frame runs between the load and these checks, so the new widgets must already be right
    // when the load returns.
    EXPECT_EQ(DriveControls::controlMode(e), ControlMode::Buttons);
    EXPECT_TRUE(canvas.shown(DriveAction::SteerLeft));
    EXPECT_FALSE(canvas.shown(DriveAction::SteeringWheel));
}

TEST(DriveControlsTest, OnScreenControlsDriveTheCarAndACodeHeldBrakeWorksWhileHidden) {
    Canvas canvas;
    CarScenario sc(cars().at(0), flatFloor, [&](engine::Scene& s, vehicle::CarParts& car) {
        canvas.build(s);
        car.controller->inputSource = vehicle::InputSource::Player;
        // Must follow build(), which is what fills canvas.controls.
        car.controller->controls = canvas.controls;
    });
    engine::EventSystem& events = sc.engine().system<engine::EventSystem>();
    sc.settle();

    events.press(*canvas.widgets[static_cast<std::size_t>(DriveAction::Gas)]);
    sc.seconds(2.0);
    EXPECT_TRUE(canvas.button(DriveAction::Gas).pressed());
    EXPECT_GT(sc.car().forwardSpeed(), 8.0f);
    // Lifting the finger here leaves the code-held brake as the only input for the second half.
    events.release(*canvas.widgets[static_cast<std::size_t>(DriveAction::Gas)]);

    // At the finish the game hides the controls and holds the brake from code.
    canvas.button(DriveAction::Brake).setPressed(true);
    // Hides the whole canvas, not just the brake, whose pressed state must still be read.
    canvas.controls->object().setActive(false);
    sc.steps(1);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().brake, 1.0f);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().throttle, 0.0f);
    sc.engine().input().setKey("Up", true);  // keys do nothing while the controls are hidden
    sc.seconds(2.0);
    // The car was above 8 before, so it must really have braked, with the Up key down the whole
    // time.
    EXPECT_LT(sc.car().speed(), 1.0f);
    EXPECT_FALSE(canvas.button(DriveAction::Gas).pressed());
}

TEST(DriveControlsTest, KeysTapTheirControlsAsAFingerWould) {
    Canvas canvas;
    engine::Engine e;
    e.scenes().registerScene(0, "drive", [&](engine::Scene& s) { canvas.build(s); });
    e.scenes().loadSceneNow(0);
    e.frame(1.0 / 60.0);
    e.input().setKey("Left Shift", true);
    e.frame(1.0 / 60.0);
    EXPECT_TRUE(canvas.button(DriveAction::Nitro).pressed());
    // Reads the boost back through the controls, so the key has travelled by way of the nitro
    // button.
    EXPECT_TRUE(canvas.controls->read().boost);
    e.input().setKey("Left Shift", false);
    e.frame(1.0 / 60.0);
    EXPECT_FALSE(canvas.button(DriveAction::Nitro).pressed());

    e.input().setKey("Escape", true);
    e.frame(1.0 / 60.0);
    EXPECT_EQ(canvas.pauseClicks, 0);  // a click comes with the release
    e.input().setKey("Escape", false);
    e.frame(1.0 / 60.0);
    EXPECT_EQ(canvas.pauseClicks, 1);
    // The pad goes through the same press and release, one frame each, and adds a second click.
    e.input().setButton("start", true);
    e.frame(1.0 / 60.0);
    e.input().setButton("start", false);
    e.frame(1.0 / 60.0);
    EXPECT_EQ(canvas.pauseClicks, 2);

    // A hidden control cannot be tapped.
    canvas.widgets[static_cast<std::size_t>(DriveAction::Pause)]->setActive(false);
    e.input().setKey("P", true);
    e.frame(1.0 / 60.0);
    e.input().setKey("P", false);
    e.frame(1.0 / 60.0);
    EXPECT_EQ(canvas.pauseClicks, 2);
}

// Follows one pointer through down, moves and up. The wheel's angle counts clockwise as positive,
// and steering is that angle divided by maxAngle.
TEST(DriveControlsTest, SteeringWheelTurnsWithTheDragAndSpringsBack) {
    Canvas canvas;
    engine::Engine e;
    e.scenes().registerScene(0, "drive", [&](engine::Scene& s) { canvas.build(s); });
    e.system<engine::EventSystem>();  // routes the pointers below
    e.scenes().loadSceneNow(0);
    e.frame(1.0 / 60.0);
    engine::Object& wheel = *canvas.widgets[static_cast<std::size_t>(DriveAction::SteeringWheel)];
    const glm::vec2 center = wheel.get<engine::RectTransform>()->center();
    // Grab the wheel at its top and drag a quarter turn clockwise, to its right side.
    e.input().pushPointer({1, engine::PointerPhase::Down, center + glm::vec2(0, 40)});
    e.frame(1.0 / 60.0);
    for (int i = 1; i <= 9; ++i) {
        // Runs from 80 degrees at i = 1 down to 0 at i = 9. With y pointing up, a falling angle is
        // a clockwise turn, 90 degrees in all from the top.
        const float a = glm::radians(90.0f - 10.0f * static_cast<float>(i));
        e.input().pushPointer({1, engine::PointerPhase::Move, center + 40.0f * glm::vec2(std::cos(a), std::sin(a))});
        e.frame(1.0 / 60.0);
    }
    EXPECT_NEAR(canvas.wheel->angle(), 90.0f, 0.5f);
    EXPECT_NEAR(canvas.controls->read().steering, 90.0f / canvas.wheel->maxAngle, 0.01f);
    EXPECT_GT(canvas.controls->read().steering, 0.0f);  // clockwise steers right
    // Let go where the last move ended, so the release adds no turn of its own.
    e.input().pushPointer({1, engine::PointerPhase::Up, center + glm::vec2(40, 0)});
    // Half a second of frames for the spring, after which the angle must be exactly 0, not just
    // close to it.
    for (int i = 0; i < 30; ++i) {
        e.frame(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(canvas.wheel->angle(), 0.0f);
    EXPECT_FLOAT_EQ(canvas.controls->read().steering, 0.0f);
}

}  // namespace

TEST(DriveControlsTest, EachEngineHasItsOwnModeAndHeldInputs) {
    Canvas shownA;
    Canvas shownB;
    engine::Engine a;
    engine::Engine b;
    a.scenes().registerScene(0, "drive", [&](engine::Scene& s) { shownA.build(s); });
    b.scenes().registerScene(0, "drive", [&](engine::Scene& s) { shownB.build(s); });
    // Set on one engine before either has a scene, so the widgets must pick the mode up when they
    // are built.
    DriveControls::setControlMode(a, ControlMode::Buttons);
    vehicle::HeldInputs gas;
    gas.throttle = 1.0f;
    DriveControls::holdInputs(a, gas);
    a.scenes().loadSceneNow(0);
    b.scenes().loadSceneNow(0);
    a.frame(1.0 / 60.0);
    b.frame(1.0 / 60.0);

    EXPECT_EQ(DriveControls::controlMode(a), ControlMode::Buttons);
    EXPECT_EQ(DriveControls::controlMode(b), ControlMode::SteeringWheel);
    EXPECT_TRUE(shownA.shown(DriveAction::SteerLeft));
    EXPECT_TRUE(shownB.shown(DriveAction::SteeringWheel));
    EXPECT_FALSE(shownB.shown(DriveAction::SteerLeft));
    EXPECT_TRUE(DriveControls::heldInputs(a).throttle.has_value());
    EXPECT_FALSE(DriveControls::heldInputs(b).any());
    DriveControls::releaseInputs(b);  // letting go in one engine leaves the other's held
    EXPECT_TRUE(DriveControls::heldInputs(a).throttle.has_value());
}

// Reads follow each change to the buttons even though the lookup is kept between reads.
TEST(DriveControlsTest, TheButtonLookupFollowsButtonsAddedAndRemovedLater) {
    Canvas canvas;
    engine::Engine e;
    canvas.loadAlone(e);
    EXPECT_FLOAT_EQ(canvas.controls->read().throttle, 0.0f);  // the lookup is made and kept

    // A gas button added under the canvas after the first look.
    engine::Scene& s = *e.activeScene();
    engine::Object& spare = s.createObject("SpareGas", &canvas.controls->object());
    // The canvas's own gas button stays up: one pressed button of an action is enough. No frame
    // runs before the read, so the new button must count at once.
    spare.add<DriveButton>(DriveAction::Gas).setPressed(true);
    EXPECT_FLOAT_EQ(canvas.controls->read().throttle, 1.0f);
    spare.destroy();
    e.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(canvas.controls->read().throttle, 0.0f);

    // A control pointed elsewhere, outside the canvas, is read from there.
    engine::Object& loose = s.createObject("LooseBrake");
    loose.add<DriveButton>(DriveAction::Handbrake).setPressed(true);
    EXPECT_FALSE(canvas.controls->read().handbrake);
    // A button outside the canvas is not found by itself; it counts only once the entry for its
    // action points to it.
    canvas.controls->controls[static_cast<std::size_t>(DriveAction::Handbrake)] = &loose;
    EXPECT_TRUE(canvas.controls->read().handbrake);
}

// The first half rebinds gas for a car, the second rebinds pause for a canvas in another engine,
// which has bindings of its own.
TEST(DriveControlsTest, TheEnginesReboundKeysDriveTheCarAndTapTheControls) {
    CarScenario sc(cars().at(0), flatFloor);
    sc.car().inputSource = vehicle::InputSource::Player;
    sc.settle();
    vehicle::KeyBindings& keys = sc.engine().system<vehicle::DrivingState>().keys();
    // bind returns an empty string on success and the reason otherwise. The checks below mean
    // nothing unless it worked, hence ASSERT.
    ASSERT_EQ(keys.bind(vehicle::KeyAction::Gas, "I"), "");
    sc.engine().input().setKey("Up", true);
    sc.steps(1);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().throttle, 0.0f);
    sc.engine().input().setKey("I", true);
    sc.steps(1);
    EXPECT_FLOAT_EQ(sc.car().appliedInputs().throttle, 1.0f);

    Canvas canvas;
    engine::Engine e;
    ASSERT_EQ(e.system<vehicle::DrivingState>().keys().bind(vehicle::KeyAction::Pause, "F1"), "");
    canvas.loadAlone(e);
    // Binding F1 replaced both default keyboard keys, so the full taps of P and Escape must not
    // click.
    for (const char* key : {"P", "Escape", "F1"}) {
        e.input().setKey(key, true);
        e.frame(1.0 / 60.0);
        e.input().setKey(key, false);
        e.frame(1.0 / 60.0);
    }
    EXPECT_EQ(canvas.pauseClicks, 1);  // F1 alone
}
