#include "vehicle/DriveControls.h"

#include "vehicle/SteeringWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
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

float deadZone(float v, float zone) {
    const float a = std::abs(v);
    return a <= zone ? 0.0f : std::copysign((a - zone) / (1.0f - zone), v);
}

struct KeyTap {
    int control;
    std::array<const char*, 3> keys;
    std::array<const char*, 2> padButtons;
};
const KeyTap kKeyTaps[] = {
    {static_cast<int>(DriveAction::Nitro), {"Left Shift", "Right Shift", nullptr}, {"a", "rightshoulder"}},
    {static_cast<int>(DriveAction::CameraCycle), {"C", nullptr, nullptr}, {"y", nullptr}},
    {static_cast<int>(DriveAction::CameraDistance), {"V", nullptr, nullptr}, {"leftshoulder", nullptr}},
    {static_cast<int>(DriveAction::LookBack), {"B", nullptr, nullptr}, {"x", nullptr}},
    {static_cast<int>(DriveAction::Headlights), {"H", nullptr, nullptr}, {nullptr, nullptr}},
    {static_cast<int>(DriveAction::Pause), {"P", "Escape", nullptr}, {"start", nullptr}},
};

// A tap shorter than a frame counts as held for one frame, so its control still sees a press and
// a release (a quick P would otherwise never pause or resume).
bool tapHeld(const engine::Input& input, const KeyTap& t) {
    for (const char* k : t.keys) {
        if (k != nullptr && input.keyHeldOrTapped(k)) {
            return true;
        }
    }
    for (const char* b : t.padButtons) {
        if (b != nullptr && input.buttonHeldOrTapped(b)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ControlMode DriveControls::controlMode(engine::Engine& engine) { return engine.system<DrivingState>().controlMode(); }

void DriveControls::setControlMode(engine::Engine& engine, ControlMode mode) {
    engine.system<DrivingState>().setControlMode(mode);
}

void DriveControls::holdInputs(engine::Engine& engine, const HeldInputs& inputs) { engine.system<DrivingState>().hold(inputs); }

void DriveControls::releaseInputs(engine::Engine& engine) { engine.system<DrivingState>().release(); }

const HeldInputs& DriveControls::heldInputs(engine::Engine& engine) { return engine.system<DrivingState>().held(); }

DriveInputs DriveControls::readDevices(const engine::Input& input) {
    DriveInputs in;
    const float gas = std::max({input.keyHeld("Up") || input.keyHeld("W") ? 1.0f : 0.0f,
                                deadZone(input.axis("triggerright"), kTriggerDeadZone)});
    const float brake = std::max({input.keyHeld("Down") || input.keyHeld("S") ? 1.0f : 0.0f,
                                  deadZone(input.axis("triggerleft"), kTriggerDeadZone)});
    in.throttle = gas;
    in.brake = brake;
    float steer = 0.0f;
    if (input.keyHeld("Left") || input.keyHeld("A") || input.buttonHeld("dpleft")) {
        steer -= 1.0f;
    }
    if (input.keyHeld("Right") || input.keyHeld("D") || input.buttonHeld("dpright")) {
        steer += 1.0f;
    }
    const float stick = deadZone(input.axis("leftx"), kStickDeadZone);
    in.steering = std::abs(stick) > std::abs(steer) ? stick : steer;
    in.handbrake = input.keyHeld("Space") || input.buttonHeld("b");
    in.boost = input.keyHeld("Left Shift") || input.keyHeld("Right Shift") || input.buttonHeld("a") ||
               input.buttonHeld("rightshoulder");
    return in;
}

void DriveControls::reverseWhenStopped(DriveInputs& in, float forwardSpeed) {
    if (in.brake > 0.0f && in.throttle <= 0.0f && forwardSpeed < kReverseBelow) {
        in.throttle = -in.brake;
        in.brake = 0.0f;
    }
}

void DriveControls::collectButtons(engine::Object& root, std::vector<DriveButton*>& buttons,
                                   std::vector<SteeringWheel*>& wheels) const {
    for (DriveButton* b : root.getAll<DriveButton>()) {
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
    if (isActiveAndEnabled()) {
        addDevices(on);
    }
    if (!brakeFromCode) {
        reverseWhenStopped(on, forwardSpeed);
    }
    return on;
}

void DriveControls::addDevices(DriveInputs& on) const {
    const DriveInputs dev = readDevices(engine().input());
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
    modeShown_ = false;
    applyMode();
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

void DriveControls::tap(int control, bool down) {
    engine::Object* target = controls[static_cast<std::size_t>(control)];
    if (target == nullptr || (down && !target->activeInHierarchy())) {
        return;
    }
    engine::PointerEvent event;
    event.pointerId = kKeyPointerBase - control;
    if (const auto* rect = target->get<engine::RectTransform>()) {
        event.position = rect->center();
    }
    event.pressPosition = event.position;
    event.pressed = target;
    event.hit = target;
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
    const engine::Input& input = engine().input();
    for (const KeyTap& t : kKeyTaps) {
        const bool held = tapHeld(input, t);
        bool& was = keyHeld_[static_cast<std::size_t>(t.control)];
        if (held != was) {
            was = held;
            tap(t.control, held);
        }
    }
}

void DriveControls::onDisable() {
    for (int k = 0; k < kDriveControlCount; ++k) {
        if (keyHeld_[static_cast<std::size_t>(k)]) {
            keyHeld_[static_cast<std::size_t>(k)] = false;
            tap(k, false);
        }
    }
}

}  // namespace vehicle
