/*
 * Switches slider objects and selection markers so that, once the opening second is over, one
 * button's pair shows at a time. A press records its number in the shared i, which buttonset reads
 * to know whose position to store.
 */
#include "game/controls/buttonIndex.h"

#include "engine/core/Object.h"
#include "game/controls/LayoutButton.h"

namespace game {
namespace {

void setShown(engine::Object* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

void hideAll(const std::array<engine::Object*, kLayoutButtonCount>& objects) {
    for (engine::Object* o : objects) {
        setShown(o, false);
    }
}

}  // namespace

void buttonIndex::start() {
    started_ = true;
    scheduleDummySliders();
}

void buttonIndex::onEnable() {
    // An enabling before start is left to start, which schedules the timer itself.
    if (started_ && !dummySlidersRan_) {
        scheduleDummySliders();
    }
}

void buttonIndex::scheduleDummySliders() {
    invoke([this] { DummySliders(); }, 1.0);
}

void buttonIndex::DummySliders() {
    // Once this is set, reopening the editor no longer puts pair 10 over the player's selection.
    dummySlidersRan_ = true;
    hideAll(AlphaSliders);
    hideAll(ScaleSliders);
    setShown(AlphaSliders[static_cast<std::size_t>(kFirstShownPair)], true);
    setShown(ScaleSliders[static_cast<std::size_t>(kFirstShownPair)], true);
}

void buttonIndex::brakedown(int number) {
    // Stored even when out of range; buttonset tests the number before using it.
    i = number;
    hideAll(AlphaSliders);
    hideAll(ScaleSliders);
    for (engine::Object* button : Buttons) {
        if (button != nullptr) {
            setShown(button->child(0), false);
        }
    }
    if (LayoutButton::isButtonNumber(number)) {
        setShown(AlphaSliders[static_cast<std::size_t>(number)], true);
        setShown(ScaleSliders[static_cast<std::size_t>(number)], true);
    }
}

void buttonIndex::brakeUp() { setShown(object().child(0), true); }

}  // namespace game
