#include "game/controls/LayoutButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/controls/ControlPlaces.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <cmath>

namespace game::LayoutButton {

bool isButtonNumber(int k) { return k >= 0 && k < kLayoutButtonCount; }

bool isFlagSet(std::string_view key) { return ProfileStore::readFloat(key) == 1.0f; }

glm::vec3 storedPosition(int k) {
    return {ProfileStore::readFloat(ProfileKeys::buttonX(k)), ProfileStore::readFloat(ProfileKeys::buttonY(k)),
            ProfileStore::readFloat(ProfileKeys::buttonZ(k))};
}

glm::vec3 defaultPosition(int k) {
    return {ProfileStore::readFloat(ProfileKeys::buttonRX(k)), ProfileStore::readFloat(ProfileKeys::buttonRY(k)),
            ProfileStore::readFloat(ProfileKeys::buttonRZ(k))};
}

void setPosition(engine::Object* button, glm::vec3 position) {
    if (button == nullptr || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return;
    }
    button->transform().setPosition(position);
}

void setOpacity(engine::Object* button, float opacity) {
    if (button == nullptr || !std::isfinite(opacity)) {
        return;
    }
    if (auto* picture = button->get<engine::Image>()) {
        picture->color = {1.0f, 1.0f, 1.0f, opacity};
    }
}

void setSize(engine::Object* button, float size) {
    if (button == nullptr || !std::isfinite(size)) {
        return;
    }
    button->transform().setLocalScale({size, size, kLayoutScale});
}

void setDefaultLook(engine::Object* button) {
    if (button == nullptr) {
        return;
    }
    button->transform().setLocalScale(glm::vec3(kLayoutScale));
    setOpacity(button, kControlOpacity);
}

bool showsDefaults() { return ProfileStore::readFloat(ProfileKeys::kChoice) != 0.0f; }

void forgetLayout() {
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        for (const std::string& flag : {ProfileKeys::positionFlag(k), ProfileKeys::opacityFlag(k), ProfileKeys::sizeFlag(k)}) {
            if (ProfileStore::contains(flag)) {
                ProfileStore::writeFloat(flag, 0.0f);
            }
        }
    }
    ProfileStore::writeFloat(ProfileKeys::kChoice, 2.0f);
}

void leaveDefaults() {
    if (showsDefaults()) {
        ProfileStore::writeFloat(ProfileKeys::kChoice, 0.0f);
    }
}

bool sliderMoved(const engine::Slider* slider, float& last) {
    if (slider == nullptr || slider->value() == last) {
        return false;
    }
    last = slider->value();
    leaveDefaults();
    return true;
}

}  // namespace game::LayoutButton
