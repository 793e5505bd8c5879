/*
 * Applies the stored layout to the driving controls whenever their object is enabled. The mode
 * read from the profile picks the path: the player's flagged values one property at a time, or the
 * captured defaults for all controls. Range checks are left to the LayoutButton setters, which
 * skip a bad value and go on with the rest.
 */
#include "game/controls/buttonsetGamePlay.h"

#include "engine/core/Log.h"
#include "game/controls/LayoutButton.h"
#include "game/level/ControlMode.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {
namespace {

using Field = float buttonsetGamePlay::*;

// Pointers to members turn a control number into its separately named field, so the loops can
// index them: k = 0 gives alphavalue, k = 3 gives alphavalue3. The order here is the numbering;
// swapping two entries would put opacities in the wrong fields.
constexpr std::array<Field, kLayoutButtonCount> kAlphaFields{
    &buttonsetGamePlay::alphavalue,  &buttonsetGamePlay::alphavalue1,  &buttonsetGamePlay::alphavalue2,
    &buttonsetGamePlay::alphavalue3, &buttonsetGamePlay::alphavalue4,  &buttonsetGamePlay::alphavalue5,
    &buttonsetGamePlay::alphavalue6, &buttonsetGamePlay::alphavalue7,  &buttonsetGamePlay::alphavalue8,
    &buttonsetGamePlay::alphavalue9, &buttonsetGamePlay::alphavalue10, &buttonsetGamePlay::alphavalue11,
};
constexpr std::array<Field, kLayoutButtonCount> kScaleFields{
    &buttonsetGamePlay::scalevalue,  &buttonsetGamePlay::scalevalue1,  &buttonsetGamePlay::scalevalue2,
    &buttonsetGamePlay::scalevalue3, &buttonsetGamePlay::scalevalue4,  &buttonsetGamePlay::scalevalue5,
    &buttonsetGamePlay::scalevalue6, &buttonsetGamePlay::scalevalue7,  &buttonsetGamePlay::scalevalue8,
    &buttonsetGamePlay::scalevalue9, &buttonsetGamePlay::scalevalue10, &buttonsetGamePlay::scalevalue11,
};

}  // namespace

// k is not checked, so it must lie in 0..11, as it does in onEnable's loops. The reference lets
// onEnable assign straight to the field.
float& buttonsetGamePlay::alphaValue(int k) { return this->*kAlphaFields[static_cast<std::size_t>(k)]; }
float& buttonsetGamePlay::scaleValue(int k) { return this->*kScaleFields[static_cast<std::size_t>(k)]; }

void buttonsetGamePlay::onEnable() {
    applyStoredOnScreenChoice(engine());  // whether the controls show at all is the player's too
    const float mode = ProfileStore::readFloat(ProfileKeys::kChoice);
    if (mode == 0.0f) {
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            if (LayoutButton::isFlagSet(ProfileKeys::opacityFlag(k))) {
                alphaValue(k) = LayoutButton::storedNumber(ProfileKeys::buttonOpacity(k), kControlOpacity);
                LayoutButton::setOpacity(btn[static_cast<std::size_t>(k)], alphaValue(k));
            }
        }
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            if (LayoutButton::isFlagSet(ProfileKeys::sizeFlag(k))) {
                // A flagged size that reads as NaN or infinity becomes kLayoutScale, so the
                // control still gets a usable number.
                scaleValue(k) = LayoutButton::storedNumber(ProfileKeys::buttonSize(k), kLayoutScale);
                LayoutButton::setSize(btn[static_cast<std::size_t>(k)], scaleValue(k));
            }
        }
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            if (LayoutButton::isFlagSet(ProfileKeys::positionFlag(k))) {
                // Positions have no fallback number: setPosition refuses a bad one and the control
                // stays where it is.
                LayoutButton::setPosition(btn[static_cast<std::size_t>(k)], LayoutButton::storedPosition(k));
            }
        }
        return;
    }
    if (mode == 2.0f) {
        engine::Log::info("controls", "choice 2");
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            engine::Object* control = btn[static_cast<std::size_t>(k)];
            LayoutButton::setPosition(control, LayoutButton::defaultPosition(k));
            LayoutButton::setDefaultLook(control);
        }
    }
}

}  // namespace game
