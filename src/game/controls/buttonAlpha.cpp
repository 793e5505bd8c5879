#include "game/controls/buttonAlpha.h"

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "game/controls/LayoutButton.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonAlpha::start() {
    if (ProfileStore::readFloat(ProfileKeys::kChoice) != 0.0f) {
        LayoutButton::setOpacity(btn, 1.0f);
        engine::Log::info("controls", "NothingAlpha");
        return;
    }
    if (volume == nullptr || !LayoutButton::isFlagSet(ProfileKeys::opacityFlag(j))) {
        return;
    }
    // The slider's limits decide what the picture shows.
    volume->setValue(ProfileStore::readFloat(ProfileKeys::buttonOpacity(j), alpha));
    LayoutButton::setOpacity(btn, volume->value());
}

void buttonAlpha::update() {
    if (ProfileStore::readFloat(ProfileKeys::kChoice) != 0.0f) {
        return;
    }
    if (volume == nullptr || !LayoutButton::isButtonNumber(j)) {
        return;
    }
    alpha = volume->value();
    LayoutButton::setOpacity(btn, alpha);
    ProfileStore::writeFloat(ProfileKeys::buttonOpacity(j), alpha);
    ProfileStore::writeFloat(ProfileKeys::opacityFlag(j), 1.0f);
}

}  // namespace game
