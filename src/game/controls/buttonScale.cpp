/*
 * Links one slider to one button's size: start settles the size and takes the slider's value as
 * the baseline, and update stores each later movement with its flag.
 */
#include "game/controls/buttonScale.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/controls/LayoutButton.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonScale::start() {
    if (LayoutButton::showsDefaults()) {
        if (btn != nullptr) {
            // Set directly, since setDefaultLook would change the opacity too, which is not this
            // component's to set.
            btn->transform().setLocalScale(glm::vec3(kLayoutScale));
        }
        engine::Log::info("controls", "NothingScaleing");
    } else if (volume != nullptr && LayoutButton::isFlagSet(ProfileKeys::sizeFlag(j))) {
        // The slider's limits decide what the button shows.
        volume->setValue(LayoutButton::storedNumber(ProfileKeys::buttonSize(j), alpha));
        LayoutButton::setSize(btn, volume->value());
    }
    // Needed in the defaults' mode as well: the slider may rest at another value than alpha, and
    // update would take that for a movement.
    if (volume != nullptr) {
        alpha = volume->value();
    }
}

void buttonScale::update() {
    if (!LayoutButton::isButtonNumber(j) || !LayoutButton::sliderMoved(volume, alpha)) {
        return;
    }
    LayoutButton::setSize(btn, alpha);
    ProfileStore::writeFloat(ProfileKeys::buttonSize(j), alpha);
    ProfileStore::writeFloat(ProfileKeys::sizeFlag(j), 1.0f);
}

}  // namespace game
