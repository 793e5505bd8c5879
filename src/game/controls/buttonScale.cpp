#include "game/controls/buttonScale.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "game/controls/LayoutButton.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonScale::start() {
    if (ProfileStore::readFloat(ProfileKeys::kChoice) != 0.0f) {
        if (btn != nullptr) {
            btn->transform().setLocalScale(glm::vec3(kLayoutScale));
        }
        engine::Log::info("controls", "NothingScaleing");
        return;
    }
    if (volume == nullptr || !LayoutButton::isFlagSet(ProfileKeys::sizeFlag(j))) {
        return;
    }
    // The slider's limits decide what the button shows.
    volume->setValue(ProfileStore::readFloat(ProfileKeys::buttonSize(j), alpha));
    LayoutButton::setSize(btn, volume->value());
}

void buttonScale::update() {
    if (ProfileStore::readFloat(ProfileKeys::kChoice) != 0.0f) {
        return;
    }
    if (volume == nullptr || !LayoutButton::isButtonNumber(j)) {
        return;
    }
    alpha = volume->value();
    LayoutButton::setSize(btn, alpha);
    ProfileStore::writeFloat(ProfileKeys::buttonSize(j), alpha);
    ProfileStore::writeFloat(ProfileKeys::sizeFlag(j), 1.0f);
}

}  // namespace game
