/*
 * Turns key reports into held state and one-frame press and release sets, and keeps axes, wheel
 * and pointer changes for readers. endFrame has to follow the frame's readers; held keys, axes and
 * queued pointers outlast it.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::setKey(std::string_view key, bool down) {
    // Repeated reports of the same state change nothing, so a held key counts as one press.
    const bool wasHeld = held_.find(key) != held_.end();
    if (down && !wasHeld) {
        held_.emplace(key);
        pressed_.emplace(key);
    } else if (!down && wasHeld) {
        held_.erase(held_.find(key));
        released_.emplace(key);
    }
}

bool Input::keyHeld(std::string_view key) const { return held_.find(key) != held_.end(); }
bool Input::keyPressed(std::string_view key) const { return pressed_.find(key) != pressed_.end(); }
bool Input::keyReleased(std::string_view key) const { return released_.find(key) != released_.end(); }

void Input::setAxis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) {
        axes_.emplace(std::string(axis), value);
    } else {
        it->second = value;
    }
}

float Input::axis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

std::vector<RawPointer> Input::takePointers() {
    std::vector<RawPointer> out;
    // The swap empties the queue, so each change is handed out once.
    out.swap(pointers_);
    return out;
}

void Input::endFrame() {
    pressed_.clear();
    released_.clear();
    wheel_ = 0.0f;
}

void Input::clear() {
    // Held keys go without a release, and a later key-up for them is ignored.
    held_.clear();
    pressed_.clear();
    released_.clear();
    axes_.clear();
    pointers_.clear();
    wheel_ = 0.0f;
}

}  // namespace engine
