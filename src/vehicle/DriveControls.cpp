/*
 * Merges on-screen buttons, steering wheels, keyboard and pad into one DriveInputs, and decides
 * which on-screen controls show. read() takes the widgets first, adds the devices, and last turns
 * the brake into reverse, which has to see the merged pedals. update() applies the steering
 * layout, then the visibility, then passes key changes to the widgets as pointer presses, so a key
 * and a finger work the same wiring. Control mode, visibility setting, touch state and key
 * bindings live in the engine's DrivingState; the component remembers what it last applied, so an
 * unchanged frame leaves the widgets alone.
 */
#include "vehicle/DriveControls.h"

#include "vehicle/SteeringWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

constexpr float kStickDeadZone = 0.15f;
// Below this forward speed the player's brake pedal drives backwards, m/s.
constexpr float kReverseBelow = 0.5f;
constexpr float kTriggerDeadZone = 0.05f;
// Keys tap controls with pointer ids of their own, clear of the mouse, touches and the automation.
constexpr int kKeyPointerBase = -1000;

// What is left past the zone is stretched back to 0..1, so the output grows from zero instead of
// jumping at the edge. With a zone of 0.15, 0.15 gives 0, 0.575 gives 0.5 and -1 gives -1.
float deadZone(float v, float zone) {
    const float a = std::abs(v);
    return a <= zone ? 0.0f : std::copysign((a - zone) / (1.0f - zone), v);
}

// Controls the keys tap, with the action whose keys (and pad buttons) do it.
struct KeyTap {
    DriveAction control;
    KeyAction keys;
};
// Gas, brake, steering and handbrake have no row, since readDevices() reads them as held inputs.
const KeyTap kKeyTaps[] = {
    {DriveAction::Nitro, KeyAction::Nitro},
    {DriveAction::CameraCycle, KeyAction::Camera},
    {DriveAction::CameraDistance, KeyAction::CameraDistance},
    {DriveAction::LookBack, KeyAction::LookBack},
    {DriveAction::Headlights, KeyAction::Headlights},
    {DriveAction::Pause, KeyAction::Pause},
};

// Takes only graphics that are enabled now, so showing them again does not switch on one that was
// already off.
void collectGraphics(engine::Object& root, std::vector<engine::Graphic*>& out) {
    for (const auto& c : root.components()) {
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get()); g != nullptr && g->enabled()) {
            out.push_back(g);
        }
    }
    for (engine::Object* child : root.children()) {
        collectGraphics(*child, out);
    }
}

}  // namespace

ControlMode DriveControls::controlMode(engine::Engine& engine) { return engine.system<DrivingState>().controlMode(); }

void DriveControls::setControlMode(engine::Engine& engine, ControlMode mode) {
    engine.system<DrivingState>().setControlMode(mode);
}

OnScreenControls DriveControls::onScreenControls(engine::Engine& engine) {
    return engine.system<DrivingState>().onScreenControls();
}

void DriveControls::setOnScreenControls(engine::Engine& engine, OnScreenControls setting) {
    engine.system<DrivingState>().setOnScreenControls(setting);
}

// read() does not mix these in; a caller that wants them fetches heldInputs().
void DriveControls::holdInputs(engine::Engine& engine, const HeldInputs& inputs) { engine.system<DrivingState>().hold(inputs); }

void DriveControls::releaseInputs(engine::Engine& engine) { engine.system<DrivingState>().release(); }

const HeldInputs& DriveControls::heldInputs(engine::Engine& engine) { return engine.system<DrivingState>().held(); }

DriveInputs DriveControls::readDevices(engine::Engine& engine) {
    return readDevices(engine.input(), engine.system<DrivingState>().keys());
}

DriveInputs DriveControls::readDevices(const engine::Input& input, const KeyBindings& keys) {
    DriveInputs in;
    // The larger wins rather than the sum: a key with a half-pulled trigger gives 1, not 1.5.
    const float gas = std::max({keys.held(input, KeyAction::Gas) ? 1.0f : 0.0f,
                                deadZone(input.axis("triggerright"), kTriggerDeadZone)});
    const float brake = std::max({keys.held(input, KeyAction::Brake) ? 1.0f : 0.0f,
                                  deadZone(input.axis("triggerleft"), kTriggerDeadZone)});
    in.throttle = gas;
    in.brake = brake;
    float steer = 0.0f;
    if (keys.held(input, KeyAction::SteerLeft)) {
        steer -= 1.0f;
    }
    if (keys.held(input, KeyAction::SteerRight)) {
        steer += 1.0f;
    }
    const float stick = deadZone(input.axis("leftx"), kStickDeadZone);
    // Left and right keys together cancel to 0, which leaves the stick in charge. On equal
    // deflection the keys win.
    in.steering = std::abs(stick) > std::abs(steer) ? stick : steer;
    in.handbrake = keys.held(input, KeyAction::Handbrake);
    in.boost = keys.held(input, KeyAction::Nitro);
    return in;
}

// At 0.3 m/s a brake of 0.8 becomes a throttle of -0.8 with no brake; at 10 m/s it stays a brake.
// Rolling backwards counts as below the limit, so reverse keeps driving. With the gas also pressed
// nothing changes.
void DriveControls::reverseWhenStopped(DriveInputs& in, float forwardSpeed) {
    if (in.brake > 0.0f && in.throttle <= 0.0f && forwardSpeed < kReverseBelow) {
        in.throttle = -in.brake;
        in.brake = 0.0f;
    }
}

void DriveControls::collectButtons(engine::Object& root, std::vector<DriveButton*>& buttons,
                                   std::vector<SteeringWheel*>& wheels) const {
    for (DriveButton* b : root.getAll<DriveButton>()) {
        // The controls may lie under this object and be reached twice. A SteerLeft counted twice
        // would give -2, so left and right together would steer left instead of cancelling.
        if (std::find(buttons.begin(), buttons.end(), b) == buttons.end()) {
            buttons.push_back(b);
        }
    }
    for (SteeringWheel* w : root.getAll<SteeringWheel>()) {
        if (std::find(wheels.begin(), wheels.end(), w) == wheels.end()) {
            wheels.push_back(w);
        }
    }
    for (engine::Object* c : root.children()) {
        collectButtons(*c, buttons, wheels);
    }
}

void DriveControls::refreshButtons() const {
    const std::uint64_t version = scene().structureVersion();
    // The lists hold raw pointers, so they are reused only while the scene's structure version and
    // the controls array are both unchanged.
    if (buttonsKnown_ && version == buttonsVersion_ && buttonsFrom_ == controls) {
        return;
    }
    buttons_.clear();
    wheels_.clear();
    collectButtons(object(), buttons_, wheels_);
    for (engine::Object* c : controls) {
        if (c != nullptr) {
            collectButtons(*c, buttons_, wheels_);
        }
    }
    buttonsVersion_ = version;
    buttonsFrom_ = controls;
    buttonsKnown_ = true;
}

DriveInputs DriveControls::read(float forwardSpeed) const {
    refreshButtons();
    const std::vector<DriveButton*>& buttons = buttons_;
    const std::vector<SteeringWheel*>& wheels = wheels_;
    DriveInputs on;
    float steerButtons = 0.0f;
    bool brakeFromCode = false;
    for (const DriveButton* b : buttons) {
        if (!b->pressed()) {
            continue;
        }
        switch (b->action) {
            case DriveAction::Gas: on.throttle = 1.0f; break;
            case DriveAction::Brake:
                on.brake = 1.0f;
                // Pressed with no pointer on it means code holds it. Such a brake must hold the
                // car still, so it is kept from turning into reverse below.
                brakeFromCode = brakeFromCode || !b->pressedByPointer();
                break;
            case DriveAction::SteerLeft: steerButtons -= 1.0f; break;
            case DriveAction::SteerRight: steerButtons += 1.0f; break;
            case DriveAction::Nitro: on.boost = true; break;
            case DriveAction::Handbrake: on.handbrake = true; break;
            default: break;
        }
    }
    on.steering = std::clamp(steerButtons, -1.0f, 1.0f);
    for (const SteeringWheel* w : wheels) {
        if (std::abs(w->value()) > std::abs(on.steering)) {
            on.steering = w->value();
        }
    }
    // Keys and pad count only while this component is active; the widgets are read either way.
    if (isActiveAndEnabled()) {
        addDevices(on);
    }
    if (!brakeFromCode) {
        reverseWhenStopped(on, forwardSpeed);
    }
    return on;
}

void DriveControls::addDevices(DriveInputs& on) const {
    const DriveInputs dev = readDevices(engine());
    on.throttle = std::max(on.throttle, dev.throttle);
    on.brake = std::max(on.brake, dev.brake);
    if (std::abs(dev.steering) > std::abs(on.steering)) {
        on.steering = dev.steering;
    }
    on.handbrake = on.handbrake || dev.handbrake;
    // With a nitro control, Shift and the pad's nitro buttons tap it and its wiring decides.
    if (controls[static_cast<std::size_t>(DriveAction::Nitro)] == nullptr) {
        on.boost = on.boost || dev.boost;
    }
}

void DriveControls::onEnable() {
    // Forces applyMode() to set the widgets even if the mode is the same as before.
    modeShown_ = false;
    applyMode();
    lastTouch_ = engine().time().realTime();  // controls a touch showed before get a fresh while
    applyShown();
}

void DriveControls::touched(const engine::PointerEvent& event) {
    // Skips the presses tap() makes for keys, whose ids run from -1000 down, and the events sent
    // below, which could otherwise come back in here.
    if (rerouting_ || event.pointerId <= kKeyPointerBase) {
        return;
    }
    // Renewed before the early return, so touches on controls already showing put off hiding.
    lastTouch_ = engine().time().realTime();
    DrivingState& state = engine().system<DrivingState>();
    if (shown_ || state.onScreenControls() != OnScreenControls::Auto) {
        return;
    }
    state.setTouchShown(true);
    // The finger ends its press on the area and lands again on what now shows under it, so a
    // touch where the gas pedal sits presses the gas at once.
    rerouting_ = true;
    auto& events = engine().system<engine::EventSystem>();
    events.processPointer({event.pointerId, engine::PointerPhase::Up, event.position});
    // Has to run between the two events: it enables the graphics the Down is meant to land on.
    applyShown();
    events.processPointer({event.pointerId, engine::PointerPhase::Down, event.position});
    rerouting_ = false;
}

bool DriveControls::fingerOnControls() const {
    for (std::size_t k = 0; k < controls.size(); ++k) {
        const engine::Object* c = controls[k];
        // A control a key holds down is pressed by no finger.
        if (c == nullptr || !c->activeInHierarchy() || keyHeld_[k]) {
            continue;
        }
        if (const auto* b = c->get<DriveButton>(); b != nullptr && b->pressedByPointer()) {
            return true;
        }
        if (const auto* w = c->get<SteeringWheel>(); w != nullptr && w->held()) {
            return true;
        }
    }
    return false;
}

bool DriveControls::devicesDrive() const {
    const DriveInputs dev = readDevices(engine());
    // Tapped keys count as well, so using the camera or headlights key can hide the controls.
    const bool tapping = std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool held) { return held; });
    return tapping || dev.throttle != 0.0f || dev.brake != 0.0f || dev.steering != 0.0f || dev.handbrake || dev.boost;
}

void DriveControls::followInputs() {
    DrivingState& state = engine().system<DrivingState>();
    const double now = engine().time().realTime();
    // A finger resting on a control keeps renewing the time, so the controls do not hide during a
    // long press.
    if (fingerOnControls()) {
        lastTouch_ = now;
    }
    // The devices are read last: only a quiet while after the last touch makes them matter.
    if (state.onScreenControls() == OnScreenControls::Auto && state.touchShown() &&
        now - lastTouch_ >= kHideAfterSeconds && devicesDrive()) {
        state.setTouchShown(false);
    }
    applyShown();
}

void DriveControls::applyShown() {
    const DrivingState& state = engine().system<DrivingState>();
    const OnScreenControls setting = state.onScreenControls();
    // Auto needs a touch area to sense the touch that brings the controls up; without one it
    // would hide them for good, so they show as with Always.
    const bool sensed = touchArea != nullptr && setting == OnScreenControls::Auto;
    const bool show = setting == OnScreenControls::Always || (setting == OnScreenControls::Auto && (state.touchShown() || !sensed));
    // With no touch area both sides are false, so the null pointer is not used.
    if (sensed != (touchArea != nullptr && touchArea->activeSelf())) {
        touchArea->setActive(sensed);
    }
    showStandIns(!show);
    if (show == shown_) {
        return;
    }
    shown_ = show;
    if (show) {
        for (engine::Graphic* g : hidden_) {
            g->setEnabled(true);
        }
        hidden_.clear();
        return;
    }
    // Graphics are disabled, not the objects, so tap() still finds active controls and the keys
    // keep working while nothing shows.
    for (engine::Object* c : controls) {
        if (c != nullptr) {
            collectGraphics(*c, hidden_);
        }
    }
    for (engine::Graphic* g : hidden_) {
        g->setEnabled(false);
    }
}

void DriveControls::applyMode() {
    const ControlMode mode = controlMode(engine());
    if (modeShown_ && mode == shownMode_) {
        return;
    }
    const bool wheel = mode == ControlMode::SteeringWheel;
    auto show = [&](DriveAction a, bool visible) {
        if (engine::Object* o = controls[static_cast<std::size_t>(a)]) {
            o->setActive(visible);
        }
    };
    show(DriveAction::SteeringWheel, wheel);
    show(DriveAction::SteerLeft, !wheel);
    show(DriveAction::SteerRight, !wheel);
    shownMode_ = mode;
    modeShown_ = true;
}

void DriveControls::showStandIns(bool shown) {
    for (engine::Object* o : standIns) {
        if (o != nullptr && o->activeSelf() != shown) {
            o->setActive(shown);
        }
    }
}

void DriveControls::tap(int control, bool down) {
    engine::Object* target = controls[static_cast<std::size_t>(control)];
    if (target == nullptr || (down && !target->activeInHierarchy())) {
        return;
    }
    engine::PointerEvent event;
    // One id for each control, such as -1005 for Nitro, so two keys held together are separate
    // pointers.
    event.pointerId = kKeyPointerBase - control;
    if (const auto* rect = target->get<engine::RectTransform>()) {
        event.position = rect->center();
    }
    event.pressPosition = event.position;
    event.pressed = target;
    event.hit = target;
    // A handler may add or remove components. The count leaves added ones out of this event, and
    // the second size test stops the index running past a shrunken list.
    const std::size_t count = target->components().size();
    for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
        engine::Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (down) {
            c->onPointerDown(event);
        } else {
            c->onPointerUp(event);
        }
    }
    // A click follows only if the release left the control active.
    if (!down && target->activeInHierarchy()) {
        for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
            engine::Component* c = target->components()[i].get();
            if (c->isActiveAndEnabled()) {
                c->onPointerClick(event);
            }
        }
    }
}

void DriveControls::update() {
    applyMode();
    followInputs();
    const engine::Input& input = engine().input();
    const KeyBindings& keys = engine().system<DrivingState>().keys();
    for (const KeyTap& t : kKeyTaps) {
        // A tap shorter than a frame counts as held for one frame, so its control still sees a
        // press and a release (a quick P would otherwise never pause or resume).
        const bool held = keys.heldOrTapped(input, t.keys);
        const int control = static_cast<int>(t.control);
        bool& was = keyHeld_[static_cast<std::size_t>(control)];
        if (held != was) {
            // Stored before the tap, so if a handler disables this component, onDisable() sees the
            // press and can release it.
            was = held;
            tap(control, held);
        }
    }
}

void DriveControls::onDisable() {
    showStandIns(true);
    for (int k = 0; k < kDriveControlCount; ++k) {
        // Without update() no release would come, and a button such as Nitro would stay pressed.
        if (keyHeld_[static_cast<std::size_t>(k)]) {
            keyHeld_[static_cast<std::size_t>(k)] = false;
            tap(k, false);
        }
    }
}

}  // namespace vehicle
