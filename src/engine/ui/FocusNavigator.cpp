/*
 * Moves a focus mark between the widgets of the top focus scope by keyboard and gamepad, and
 * submits the focused one as a click through EventSystem. Each frame beginFrame finds the scope,
 * lists its reachable widgets, repairs the focus if that list changed, and then carries out at
 * most one action from the input. topScope must run before reachableUnder, because only topScope
 * refreshes the index_ that both read.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRowTolerance = 12.0f;  // px: centers this close in height read as one row

// The object must have a RectTransform; the pointer is used unchecked.
glm::vec2 centerOf(const Object& o) { return o.get<RectTransform>()->center(); }

bool readsBefore(const Object* a, const Object* b) {
    const glm::vec2 pa = centerOf(*a), pb = centerOf(*b);
    if (std::abs(pa.y - pb.y) > kRowTolerance) {
        return pa.y > pb.y;  // y is up: higher rows first
    }
    return pa.x < pb.x;
}

}  // namespace

FocusScope* FocusNavigator::topScope() const {
    Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        return nullptr;
    }
    index_.refresh(*scene);
    return index_.topScope();
}

std::vector<Object*> FocusNavigator::reachable() const {
    FocusScope* scope = topScope();
    return scope != nullptr ? reachableUnder(*scope) : std::vector<Object*>{};
}

std::vector<Object*> FocusNavigator::reachableUnder(FocusScope& scope) const {
    std::vector<Object*> out = index_.selectablesUnder(scope);
    if (!out.empty()) {
        // Reachable: a pointer at its center would land on it, not on a panel or cover above it.
        const std::vector<Graphic*> graphics = index_.graphicsInDrawOrder();
        // Keeps a widget only if the receiver at its center is the widget itself. A button whose
        // own label is hit there stays, since the receiver is found by climbing from the label;
        // one under another panel goes.
        std::erase_if(out, [&](Object* o) {
            return EventSystem::receiverFor(EventSystem::hitAmong(graphics, centerOf(*o))) != o;
        });
    }
    // Tab walks the widgets in this order, and the first one is the default focus.
    std::stable_sort(out.begin(), out.end(), readsBefore);
    return out;
}

void FocusNavigator::setFocus(Object* object) { Selectable::moveMark(focused_, object, &Selectable::focused); }

void FocusNavigator::sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {
    focused_ = {};
    // Emptied so that the first widgets found in the new scene count as a change and one of them
    // gets the focus.
    lastReachable_.clear();
    index_.clear();
    stickHeld_ = glm::vec2(0.0f);
}

// Call it once per frame: it updates stickHeld_, so a second call would miss a new tilt.
FocusNavigator::Step FocusNavigator::readStep() {
    const Input& in = engine_.input();
    Step step;
    auto pressed = [&](const char* key, const char* button) { return in.keyPressed(key) || in.buttonPressed(button); };
    // Later checks overwrite earlier ones: Up and Right pressed in the same frame give Right, and
    // a new stick tilt replaces both.
    if (pressed("Up", "dpup")) step.direction = {0.0f, 1.0f};
    if (pressed("Down", "dpdown")) step.direction = {0.0f, -1.0f};
    if (pressed("Left", "dpleft")) step.direction = {-1.0f, 0.0f};
    if (pressed("Right", "dpright")) step.direction = {1.0f, 0.0f};
    // The stick moves once per tilt: it must come back to the middle before it moves again.
    glm::vec2 stick{in.axis("leftx"), -in.axis("lefty")};  // the pad's y grows downwards
    glm::vec2 tilt{0.0f};
    if (std::abs(stick.x) >= kStickThreshold || std::abs(stick.y) >= kStickThreshold) {
        // Snaps to the stronger axis, with a tie going to the vertical one.
        tilt = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                      : glm::vec2(0.0f, stick.y > 0.0f ? 1.0f : -1.0f);
    }
    // A held tilt equals stickHeld_ and gives no further step, but rolling from right straight to
    // up is a different tilt and does step.
    if (tilt != stickHeld_ && tilt != glm::vec2(0.0f)) {
        step.direction = tilt;
    }
    stickHeld_ = tilt;
    if (in.keyPressed("Tab")) {
        step.tab = in.keyHeld("Left Shift") || in.keyHeld("Right Shift") ? -1 : 1;
    }
    // Kept apart from submit because a scope that reserves the direction keys accepts only this as
    // submit.
    step.enter = in.keyPressed("Return") || in.keyPressed("Keypad Enter");
    step.submit = step.enter || in.keyPressed("Space") || in.buttonPressed("a");
    return step;
}

void FocusNavigator::move(const std::vector<Object*>& widgets, glm::vec2 direction) {
    Object* from = focused_.get();
    if (from == nullptr) {
        return;
    }
    const glm::vec2 origin = centerOf(*from);
    Object* best = nullptr;
    float bestScore = 0.0f;
    for (Object* o : widgets) {
        const glm::vec2 d = centerOf(*o) - origin;
        const float along = glm::dot(d, direction);
        // Leaves out widgets behind or level with the focused one. If none is left, the focus
        // stays where it is.
        if (o == from || along <= 0.5f) {
            continue;
        }
        // Straight ahead beats a nearer widget off to the side.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Going right, a widget 100 px straight ahead scores 100, while one 60 ahead and 30 to the
        // side scores 60 + 2 * 30 = 120 and loses.
        const float score = along + 2.0f * across;
        if (best == nullptr || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        setFocus(best);
    }
}

void FocusNavigator::adjustSlider(Object& widget, float sign) {
    auto* slider = widget.get<Slider>();
    const float range = slider->maxValue() - slider->minValue();
    // A tenth of the range per press: 0.1 for 0 to 1. For whole numbers from 0 to 3, 0.3 rounds to
    // 0, so the minimum of 1 keeps the slider moving.
    const float step = slider->wholeNumbers() ? std::max(1.0f, std::round(range / 10.0f)) : range / 10.0f;
    slider->setValue(slider->value() + sign * step);
}

void FocusNavigator::beginFrame(Engine& /*engine*/) {
    FocusScope* scope = topScope();
    if (scope == nullptr) {
        setFocus(nullptr);
        lastReachable_.clear();
        return;
    }
    const std::vector<Object*> widgets = reachableUnder(*scope);
    // Compares order as well as content, so widgets that merely swap places also reset the focus.
    const bool changed = widgets != lastReachable_;
    lastReachable_ = widgets;
    Object* current = focused_.get();
    if (changed || (current != nullptr && std::find(widgets.begin(), widgets.end(), current) == widgets.end())) {
        // A panel opened or closed: its first widget takes the focus.
        Object* first = nullptr;
        // The scope's preferred widgets come first, in their order, then the first in reading
        // order; with nothing reachable the focus is cleared.
        for (Object* candidate : scope->firstFocus) {
            if (std::find(widgets.begin(), widgets.end(), candidate) != widgets.end()) {
                first = candidate;
                break;
            }
        }
        setFocus(first != nullptr ? first : widgets.empty() ? nullptr : widgets.front());
    }
    // Read even when the scope captures the keys, so that stickHeld_ keeps up with the stick.
    Step step = readStep();
    if (scope->directionKeysReserved) {
        step.direction = glm::vec2(0.0f);
        step.submit = step.enter;
    }
    Object* focus = focused_.get();
    if (focus == nullptr || scope->keysCaptured) {
        return;
    }
    const bool slider = focus->get<Slider>() != nullptr;
    // Checked before horizontalKeysReserved, so a focused slider takes left and right even in a
    // scope that reserves them.
    if (slider && step.direction.x != 0.0f) {
        adjustSlider(*focus, step.direction.x);
    } else if (step.direction != glm::vec2(0.0f) && !(scope->horizontalKeysReserved && step.direction.x != 0.0f)) {
        move(widgets, step.direction);
    } else if (step.tab != 0 && !widgets.empty()) {
        const auto at = std::find(widgets.begin(), widgets.end(), focus) - widgets.begin();
        const auto n = static_cast<std::ptrdiff_t>(widgets.size());
        // Wraps at both ends: with 4 widgets, back from index 0 gives -1 % 4 = -1, then (-1 + 4) %
        // 4 = 3. The added n is needed because % keeps the sign.
        setFocus(widgets[static_cast<std::size_t>(((at + step.tab) % n + n) % n)]);
    } else if (step.submit) {
        engine_.system<EventSystem>().click(*focus);
    }
}

}  // namespace engine
