/*
 * Carries layout values between the profile and the buttons. The readers fetch numbers without
 * judging their range; the setters refuse what a control could not show, so a caller can hand a
 * fetched value straight on. What counts is decided in the profile itself: a mode under kChoice, 0
 * for the player's layout, and one flag for each button's position, opacity and size. forgetLayout
 * and leaveDefaults switch that mode, and sliderMoved does so through leaveDefaults.
 */
#include "game/controls/LayoutButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/controls/ControlPlaces.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <cmath>

namespace game::LayoutButton {

bool isButtonNumber(int k) { return k >= 0 && k < kLayoutButtonCount; }

// The exact comparison works because the flags are written as 1.0f or 0.0f, which a float holds
// without rounding.
bool isFlagSet(std::string_view key) { return ProfileStore::readFloat(key) == 1.0f; }

glm::vec3 storedPosition(int k) {
    return {ProfileStore::readFloat(ProfileKeys::buttonX(k)), ProfileStore::readFloat(ProfileKeys::buttonY(k)),
            ProfileStore::readFloat(ProfileKeys::buttonZ(k))};
}

glm::vec3 defaultPosition(int k) {
    return {ProfileStore::readFloat(ProfileKeys::buttonRX(k)), ProfileStore::readFloat(ProfileKeys::buttonRY(k)),
            ProfileStore::readFloat(ProfileKeys::buttonRZ(k))};
}

float storedNumber(std::string_view key, float fallback) {
    const float value = ProfileStore::readFloat(key, fallback);
    // Only NaN and the infinities are replaced. A finite 7.0 passes through, and the slider's
    // limits or the setter must deal with it.
    if (!std::isfinite(value)) {
        engine::Log::warn("controls", "stored '{}' is not a number; using {}", key, fallback);
        return fallback;
    }
    return value;
}

void setPosition(engine::Object* button, glm::vec3 position) {
    if (button == nullptr) {
        return;
    }
    // The edges belong to the screen: (1280, 720) is accepted, (1280.5, 10) is not. Depth has no
    // range and must only be finite.
    const bool onScreen = position.x >= 0.0f && position.x <= kLayoutWidth && position.y >= 0.0f &&
                          position.y <= kLayoutHeight && std::isfinite(position.z);
    if (!onScreen) {  // NaN fails every comparison, so it lands here too
        engine::Log::warn("controls", "stored place ({}, {}, {}) of {} is off the screen; keeping its place",
                          position.x, position.y, position.z, button->name());
        return;
    }
    button->transform().setPosition(position);
}

void setOpacity(engine::Object* button, float opacity) {
    if (button == nullptr) {
        return;
    }
    // Stated as a negated range so that NaN is refused too; testing for below 0 or above 1 would
    // let it through.
    if (!(opacity >= 0.0f && opacity <= 1.0f)) {
        engine::Log::warn("controls", "opacity {} of {} is not in 0..1; keeping its look", opacity, button->name());
        return;
    }
    if (auto* picture = button->get<engine::Image>()) {
        picture->color = {1.0f, 1.0f, 1.0f, opacity};
    }
}

void setSize(engine::Object* button, float size) {
    if (button == nullptr) {
        return;
    }
    if (!(size >= kSmallestSize && size <= kLargestSize)) {
        engine::Log::warn("controls", "size {} of {} is not in {}..{}; keeping its size", size, button->name(),
                          kSmallestSize, kLargestSize);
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
            // An absent flag already reads as unset, so a reset adds no flag keys to the profile.
            // The stored numbers stay, but without their flags they are not applied.
            if (ProfileStore::contains(flag)) {
                ProfileStore::writeFloat(flag, 0.0f);
            }
        }
    }
    // buttonsetGamePlay compares with exactly 2, while showsDefaults accepts anything but 0, so
    // another value here would reset the editor and not the controls in play.
    ProfileStore::writeFloat(ProfileKeys::kChoice, 2.0f);
}

void leaveDefaults() {
    // buttonset calls this on every frame of a drag; the test keeps it from writing the mode again
    // each time.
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
