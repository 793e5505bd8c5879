/*
 * Links one slider to one button's picture: start settles both and takes the slider's value as the
 * baseline, and update stores later movements only.
 */
#include "game/controls/buttonAlpha.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "game/controls/LayoutButton.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonAlpha::start() {
    if (LayoutButton::showsDefaults()) {
        LayoutButton::setOpacity(btn, kControlOpacity);
        engine::Log::info("controls", "NothingAlpha");
    } else if (volume != nullptr && LayoutButton::isFlagSet(ProfileKeys::opacityFlag(j))) {
        // The slider's limits decide what the picture shows.
        volume->setValue(LayoutButton::storedNumber(ProfileKeys::buttonOpacity(j), alpha));
        LayoutButton::setOpacity(btn, volume->value());
    }
    // Without this baseline, the first update could take a resting slider for a moved one and
    // store it.
    if (volume != nullptr) {
        alpha = volume->value();
    }
}

void buttonAlpha::update() {
    // The number is tested first because sliderMoved may switch the layout mode.
    if (!LayoutButton::isButtonNumber(j) || !LayoutButton::sliderMoved(volume, alpha)) {
        return;
    }
    LayoutButton::setOpacity(btn, alpha);
    ProfileStore::writeFloat(ProfileKeys::buttonOpacity(j), alpha);
    ProfileStore::writeFloat(ProfileKeys::opacityFlag(j), 1.0f);
}

}  // namespace game
