/*
 * Keeps the default places that a reset returns to. start captures them once, marked by kReset,
 * and resetButton reads them back through LayoutButton.
 */
#include "game/controls/buttonReset.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/controls/LayoutButton.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonReset::start() {
    // A second capture would record the player's arrangement as the default.
    if (ProfileStore::readFloat(ProfileKeys::kReset) != 0.0f) {
        engine::Log::info("controls", "Nothing");
        return;
    }
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        const engine::Object* button = buttons[static_cast<std::size_t>(k)];
        if (button == nullptr) {
            continue;
        }
        const glm::vec3 p = button->transform().position();
        ProfileStore::writeFloat(ProfileKeys::buttonRX(k), p.x);
        ProfileStore::writeFloat(ProfileKeys::buttonRY(k), p.y);
        ProfileStore::writeFloat(ProfileKeys::buttonRZ(k), p.z);
    }
    // Set after the loop, so the mark does not stand before the coordinates are written.
    ProfileStore::writeFloat(ProfileKeys::kReset, 1.0f);
}

void buttonReset::resetButton() {
    LayoutButton::forgetLayout();
    // Without a capture the defaults read (0, 0, 0), which setPosition accepts as on screen, and
    // all buttons would land at the origin.
    if (ProfileStore::readFloat(ProfileKeys::kReset) != 1.0f) {
        return;
    }
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        engine::Object* button = buttons[static_cast<std::size_t>(k)];
        LayoutButton::setPosition(button, LayoutButton::defaultPosition(k));
        LayoutButton::setDefaultLook(button);
    }
}

}  // namespace game
