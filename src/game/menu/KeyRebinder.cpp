/*
 * Runs the wait for a new key as a small state machine held in waiting_. choose() opens the wait
 * and captures the panel's keys, update() ends it on Escape or on the first key of the right
 * device, and finish() reports the result and redraws the captions. The capture outlives the wait
 * until lateUpdate(), so other handlers in the same frame still see it.
 */
#include "game/menu/KeyRebinder.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "game/settings/KeyBindingSettings.h"
#include "vehicle/DrivingState.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

std::string upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for a negative char value.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::string cellCaption(const vehicle::KeyBindings& keys, vehicle::KeyAction action, bool pad) {
    std::string caption;
    for (const std::string& key : keys.keys(action)) {
        if (vehicle::KeyBindings::isPadKey(key) != pad) {
            continue;
        }
        const std::string shown = pad ? key.substr(vehicle::kPadPrefix.size()) : key;
        caption += (caption.empty() ? "" : " / ") + upper(shown);
    }
    return caption.empty() ? "-" : caption;
}

void KeyRebinder::refresh() {
    const vehicle::KeyBindings& keys = engine().system<vehicle::DrivingState>().keys();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].caption != nullptr) {
            // An empty waiting_ compares unequal to every index, so without a wait all cells show
            // their keys.
            cells[i].caption->text = waiting_ == i ? kWaitingCaption : cellCaption(keys, cells[i].action, cells[i].pad);
        }
    }
}

void KeyRebinder::choose(std::size_t index) {
    if (index >= cells.size()) {
        return;
    }
    waiting_ = index;
    // The key or click that chose the cell is this frame's: only a later press binds.
    chosenFrame_ = engine().time().frameCount();
    // A wait that ended earlier in this same frame may have asked for a release; left set, it
    // would drop the capture just taken for the new cell.
    releaseScope_ = false;
    if (scope != nullptr) {
        scope->keysCaptured = true;
    }
    const Cell& cell = cells[index];
    if (message != nullptr) {
        message->text = cell.actionCaption + (cell.pad ? ": PRESS A PAD BUTTON, ESCAPE CANCELS" : ": PRESS A KEY, ESCAPE CANCELS");
    }
    refresh();
}

void KeyRebinder::cancel() {
    if (waiting_) {
        finish("");
    }
}

void KeyRebinder::resetToDefaults() {
    // Ends a running wait without finish(), and so releases the keys at once instead of in
    // lateUpdate().
    waiting_.reset();
    if (scope != nullptr) {
        scope->keysCaptured = false;
    }
    resetKeyBindings(engine());
    if (message != nullptr) {
        message->text = "KEYS BACK TO THE DEFAULTS";
    }
    refresh();
}

void KeyRebinder::finish(const std::string& messageText) {
    waiting_.reset();
    releaseScope_ = true;
    if (message != nullptr) {
        message->text = messageText;
    }
    refresh();
}

void KeyRebinder::onEnable() {
    if (message != nullptr) {
        message->text.clear();
    }
    refresh();
}

void KeyRebinder::update() {
    if (!waiting_ || engine().time().frameCount() == chosenFrame_) {
        return;
    }
    const engine::Input& input = engine().input();
    // Tested before the pressed keys, so Escape cancels even for a pad cell and is never bound
    // from here.
    if (input.keyPressed("Escape")) {
        finish("");
        return;
    }
    const Cell cell = cells[*waiting_];
    for (const std::string& key : input.pressedKeys()) {
        // A key of the other device is skipped and the wait goes on.
        if (vehicle::KeyBindings::isPadKey(key) != cell.pad) {
            continue;
        }
        // The returned text becomes the message, and the wait ends whether or not the key was
        // taken.
        const std::string refusal = rebindKey(engine(), vehicle::KeyBindings::actionName(cell.action), key);
        finish(refusal);
        return;
    }
}

void KeyRebinder::lateUpdate() {
    // Let go only now: Escape's own handler (the panel's back button) runs in this frame's update
    // and must still see the keys held by the wait it ended.
    if (releaseScope_ && scope != nullptr) {
        scope->keysCaptured = false;
    }
    releaseScope_ = false;
}

// Drops the wait directly, so a panel hidden in the middle of one does not leave its scope holding
// the keys.
void KeyRebinder::onDisable() {
    waiting_.reset();
    releaseScope_ = false;
    if (scope != nullptr) {
        scope->keysCaptured = false;
    }
}

}  // namespace game
