/*
 * Turns raw pointer changes into hook calls on the components of one receiving object. Real
 * pointers and the queued steps of scripted drags meet in processPointer, which leads to the down,
 * move and up handlers; press and release call the down and up handlers directly. All of them
 * share pointers_, whose entry for an id exists from its down to its up, and each handler updates
 * that map before it runs hooks, because a hook may call back into this class. scheduled_ holds
 * one batch of scripted steps per coming frame, and beginFrame takes one batch off it each time.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {

// Names the hook to call, so that one walk over the components serves all six.
enum class Hook { Down, Up, Click, BeginDrag, Drag, EndDrag };

// Every active, enabled component of the receiver gets the hook, in component order. Hooks may
// add components (the list only grows within a frame) or deactivate the object (the rest then
// get nothing), so walk by index and check each one as it comes.
void deliver(Object& target, Hook hook, const PointerEvent& event) {
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        Component& c = *target.components()[i];
        if (!c.isActiveAndEnabled()) {
            continue;
        }
        switch (hook) {
        case Hook::Down: c.onPointerDown(event); break;
        case Hook::Up: c.onPointerUp(event); break;
        case Hook::Click: c.onPointerClick(event); break;
        case Hook::BeginDrag: c.onBeginDrag(event); break;
        case Hook::Drag: c.onDrag(event); break;
        case Hook::EndDrag: c.onEndDrag(event); break;
        }
    }
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

glm::vec2 EventSystem::screenSize() const {
    return {static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight())};
}

void EventSystem::beginFrame(Engine& engine) {
    for (const RawPointer& p : engine.input().takePointers()) {
        processPointer(p);
    }
    if (scheduled_.empty()) {
        return;
    }
    const std::vector<RawPointer> batch = std::move(scheduled_.front());
    // Taken off the queue before its steps run: their hooks may call drag(), which resizes
    // scheduled_ and counts its batches from the front, so those steps then start with the next
    // frame.
    scheduled_.pop_front();
    for (const RawPointer& p : batch) {
        processPointer(p);
        if (p.phase == PointerPhase::Up) {
            // Frees the widget for another press. If release() ended the drag early, the steps
            // left over still come through here, but handleMove and handleUp find no entry for the
            // id and do nothing.
            finishScriptTouch(p.id);
        }
    }
}

// No up or end-drag hook is sent for the presses dropped here. A finger that stays down across the
// change has no entry any more, so its later moves and its up are ignored until it goes down
// again.
void EventSystem::sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {
    pointers_.clear();
    hovered_ = {};
    scriptTouches_.clear();
    scheduled_.clear();
}

void EventSystem::processPointer(const RawPointer& pointer) {
    switch (pointer.phase) {
    case PointerPhase::Down: handleDown(pointer.id, pointer.position, nullptr); break;
    case PointerPhase::Move: handleMove(pointer.id, pointer.position); break;
    case PointerPhase::Up: handleUp(pointer.id, pointer.position, nullptr); break;
    }
}

Object* EventSystem::raycast(glm::vec2 point) const {
    const Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        return nullptr;
    }
    return hitAmong(Graphic::inDrawOrder(*scene), point);
}

Object* EventSystem::hitAmong(const std::vector<Graphic*>& drawOrder, glm::vec2 point) {
    // Walks from the last drawn to the first, so the topmost match wins. A raycast target with no
    // handler of its own therefore still blocks what lies below it.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        Graphic* g = *it;
        if (g->raycastTarget && g->rectTransform()->contains(point)) {
            return &g->object();
        }
    }
    return nullptr;
}

Object* EventSystem::receiverFor(Object* hit) {
    // A label drawn inside a button is hit first, and the climb then finds the button. A disabled
    // handler is passed over and the climb goes on to the parents. A null hit skips the loop and
    // comes back as null.
    for (Object* o = hit; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()) != nullptr) {
                return o;
            }
        }
    }
    return hit;
}

Object* EventSystem::receiverAt(glm::vec2 point) const { return receiverFor(raycast(point)); }

// Also true for a press that landed on nothing, since handleDown stores an entry for that too.
bool EventSystem::isPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

bool EventSystem::isDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.dragging;
}

Object* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

Object* EventSystem::handleDown(int id, glm::vec2 position, Object** hitOut) {
    if (pointers_.count(id) != 0) {
        // A down without the up before it (a lost event): end the old press without a click.
        Log::warn("ui", "pointer {} went down twice; the first press ends without a click", id);
        // Copied and erased before the hooks run, so that they see the pointer as up. The position
        // of the lost up is unknown, so the last one seen stands in for it.
        const PointerState old = pointers_[id];
        pointers_.erase(id);
        if (Object* target = old.pressed.get()) {
            PointerEvent e{id, old.lastPosition, old.pressPosition, glm::vec2(0.0f), target, nullptr, old.dragging};
            deliver(*target, Hook::Up, e);
            if (old.dragging) {
                deliver(*target, Hook::EndDrag, e);
            }
        }
    }
    // Looked up only now, because the hooks of the old press may have changed what lies under the
    // point.
    Object* hit = raycast(position);
    Object* receiver = receiverFor(hit);
    if (hitOut != nullptr) {
        *hitOut = hit;
    }
    PointerState state;
    state.pressPosition = position;
    state.lastPosition = position;
    if (receiver != nullptr) {
        state.pressed = receiver->handle();
    }
    // Stored before the down hook, so that the hook can already ask for this pointer's state. It
    // is stored without a receiver too: a mouse pressed on empty space then does not hover while
    // it moves.
    pointers_[id] = state;
    if (receiver != nullptr) {
        const PointerEvent e{id, position, position, glm::vec2(0.0f), receiver, hit, false};
        deliver(*receiver, Hook::Down, e);
    }
    return receiver;
}

void EventSystem::handleMove(int id, glm::vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        if (id == 0) {
            setHovered(receiverAt(position));  // a hovering mouse highlights what it would press
        }
        return;
    }
    PointerState& state = it->second;
    // Measured from the last move, even one too short to start a drag. With a threshold of 5, a
    // press at x 0 and moves to 3 and 6 begin the drag on the second move with a delta of 3, not
    // 6; the event's press position gives the whole way.
    const glm::vec2 delta = position - state.lastPosition;
    state.lastPosition = position;
    Object* target = state.pressed.get();
    if (target == nullptr) {
        return;
    }
    const glm::vec2 press = state.pressPosition;
    // With a threshold of 0 the first move begins the drag, even one that covers no distance.
    const bool begins = !state.dragging && glm::distance(position, press) >= dragThreshold_;
    if (begins) {
        state.dragging = true;
    }
    if (!state.dragging) {
        return;
    }
    // The target stays the pressed object wherever the pointer goes; only the hit tells what lies
    // under it now.
    const PointerEvent e{id, position, press, delta, target, raycast(position), true};
    if (begins) {
        deliver(*target, Hook::BeginDrag, e);
        // The begin hook may have ended this pointer (a re-entrant scripted touch).
        auto again = pointers_.find(id);
        // Found again by id, because `it` and `state` dangle once the hook has erased the entry. A
        // new press under the same id is not dragging yet, so it gets no drag hook from this move.
        if (again == pointers_.end() || !again->second.dragging) {
            return;
        }
    }
    deliver(*target, Hook::Drag, e);
}

// Returns whether a click was delivered; an unknown id or a press that landed on nothing gives
// false.
bool EventSystem::handleUp(int id, glm::vec2 position, Object** hitOut) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        return false;
    }
    const PointerState state = it->second;
    pointers_.erase(it);  // gone before the hooks run, so that they may press again
    Object* hit = raycast(position);
    // Settled before the up hook runs, so a hook that moves or hides widgets does not change
    // whether this counts as a click.
    Object* under = receiverFor(hit);
    if (hitOut != nullptr) {
        *hitOut = hit;
    }
    Object* target = state.pressed.get();
    if (target == nullptr) {
        return false;
    }
    const PointerEvent e{id, position, state.pressPosition, position - state.lastPosition, target, hit, state.dragging};
    deliver(*target, Hook::Up, e);
    // A drag does not rule out a click: if it ends over its own widget, the order is up, click,
    // end of drag.
    const bool clicked = under == target;
    if (clicked) {
        deliver(*target, Hook::Click, e);
    }
    if (state.dragging) {
        deliver(*target, Hook::EndDrag, e);
    }
    return clicked;
}

void EventSystem::setHovered(Object* object) {
    if (hovered_.get() != object) {
        Selectable::moveMark(hovered_, object, &Selectable::hovered);
    }
}

// ---- programmatic touches ----

int EventSystem::allocateScriptPointer() const {
    // Counts down to the first free id: with -1 and -2 in use it returns -3.
    int id = kFirstScriptPointer;
    auto used = [&](int candidate) {
        if (pointers_.count(candidate) != 0) {
            return true;
        }
        // While the up hooks of a scheduled step run, its id is already gone from pointers_ and
        // scheduled_ and remains only here. Handing it out then would let finishScriptTouch drop
        // the new touch as well.
        if (std::any_of(scriptTouches_.begin(), scriptTouches_.end(),
                        [&](const ScriptTouch& t) { return t.pointerId == candidate; })) {
            return true;
        }
        // Steps of a drag released early still name their id: never hand it out again.
        return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const std::vector<RawPointer>& batch) {
            return std::any_of(batch.begin(), batch.end(), [&](const RawPointer& p) { return p.id == candidate; });
        });
    };
    while (used(id)) {
        --id;
    }
    return id;
}

// The result points into scriptTouches_, so it must not be used after a touch is added or removed.
EventSystem::ScriptTouch* EventSystem::scriptTouchFor(const Object& widget) {
    for (ScriptTouch& t : scriptTouches_) {
        if (t.widget.get() == &widget) {
            return &t;
        }
    }
    return nullptr;
}

void EventSystem::finishScriptTouch(int pointerId) {
    std::erase_if(scriptTouches_, [&](const ScriptTouch& t) { return t.pointerId == pointerId; });
}

EventSystem::TouchReport EventSystem::press(Object& widget) {
    TouchReport report;
    const RectTransform* rect = widget.get<RectTransform>();
    if (rect == nullptr) {
        Log::warn("ui", "press '{}': it has no RectTransform, nothing to touch", widget.path());
        return report;
    }
    // No second down is sent; the report describes the press that is still held, and its hit stays
    // null.
    if (ScriptTouch* held = scriptTouchFor(widget)) {
        Log::warn("ui", "press '{}': already held by pointer {}", widget.path(), held->pointerId);
        report.sent = true;
        report.position = held->position;
        report.pointerId = held->pointerId;
        report.receiver = pressedObject(held->pointerId);
        return report;
    }
    report.sent = true;
    report.position = rect->center();
    report.pointerId = allocateScriptPointer();
    // Recorded before the down is routed, so that a down hook which presses the same widget finds
    // it held instead of pressing it again without end.
    scriptTouches_.push_back({widget.handle(), report.pointerId, report.position});
    report.receiver = handleDown(report.pointerId, report.position, &report.hit);
    return report;
}

EventSystem::TouchReport EventSystem::release(Object& widget) {
    TouchReport report;
    ScriptTouch* held = scriptTouchFor(widget);
    if (held == nullptr) {
        Log::warn("ui", "release '{}': it was not pressed", widget.path());
        return report;
    }
    // Copied because finishScriptTouch erases the entry that `held` points to; the fallback
    // position is read before that for the same reason.
    const int id = held->pointerId;
    const RectTransform* rect = widget.get<RectTransform>();
    report.sent = true;
    report.pointerId = id;
    report.position = rect != nullptr ? rect->center() : held->position;
    // Asked before handleUp, which erases the pointer's entry.
    report.receiver = pressedObject(id);
    finishScriptTouch(id);
    report.clicked = handleUp(id, report.position, &report.hit);
    return report;
}

EventSystem::TouchReport EventSystem::click(Object& widget) {
    TouchReport report = press(widget);
    if (!report.sent) {
        return report;
    }
    const TouchReport up = release(widget);
    // Receiver, hit and position stay those of the down; only the click is known at the up.
    report.clicked = up.clicked;
    return report;
}

EventSystem::TouchReport EventSystem::drag(Object& widget, glm::vec2 delta, int steps) {
    // Zero would queue an up with no move before it, and a negative count would turn into a huge
    // index when cast.
    if (steps < 1) {
        steps = 1;
    }
    if (scriptTouchFor(widget) != nullptr) {
        Log::warn("ui", "drag '{}': it is already held; release it first", widget.path());
        return {};
    }
    TouchReport report = press(widget);
    if (!report.sent) {
        return report;
    }
    const glm::vec2 start = report.position;
    // Only ever grows the queue, so drags already under way keep their batches and share the
    // coming frames with this one.
    if (scheduled_.size() < static_cast<std::size_t>(steps) + 1) {
        scheduled_.resize(static_cast<std::size_t>(steps) + 1);
    }
    for (int k = 1; k <= steps; ++k) {
        // From x 100 with a delta of 30 in 3 steps, the moves go to 110, 120 and 130 in batches 0
        // to 2, and the up at 130 follows in batch 3. The last move is computed exactly like the
        // up, so the up's own delta is zero.
        const glm::vec2 at = k == steps ? start + delta : start + delta * static_cast<float>(k) / static_cast<float>(steps);
        scheduled_[static_cast<std::size_t>(k - 1)].push_back({report.pointerId, PointerPhase::Move, at});
    }
    scheduled_[static_cast<std::size_t>(steps)].push_back({report.pointerId, PointerPhase::Up, start + delta});
    return report;
}

bool EventSystem::setSliderValue(Object& widget, float value) {
    Slider* slider = widget.get<Slider>();
    if (slider == nullptr) {
        Log::warn("ui", "set slider '{}': it has no Slider", widget.path());
        return false;
    }
    // Goes straight to the Slider without a hit test, so a cover above the widget makes no
    // difference.
    slider->setValue(value);
    return true;
}

}  // namespace engine
