/*
 * Places the editor's buttons once at the start, then copies the dragged button's position into
 * the profile. It relies on two shared values set elsewhere: buttonset::move says that a drag is
 * on, and buttonIndex::i says which button is selected, so the press must select before the drag
 * begins.
 */
#include "game/controls/buttonset.h"

#include "engine/core/Object.h"
#include "game/controls/LayoutButton.h"
#include "game/controls/buttonIndex.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void buttonset::start() {
    if (LayoutButton::showsDefaults()) {
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            LayoutButton::setPosition(buttons[static_cast<std::size_t>(k)], LayoutButton::defaultPosition(k));
        }
        return;
    }
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        if (LayoutButton::isFlagSet(ProfileKeys::positionFlag(k))) {
            LayoutButton::setPosition(buttons[static_cast<std::size_t>(k)], LayoutButton::storedPosition(k));
        }
    }
}

void buttonset::update() {
    if (!move) {
        return;
    }
    const int k = buttonIndex::i;
    if (!LayoutButton::isButtonNumber(k)) {
        return;
    }
    engine::Object* button = buttons[static_cast<std::size_t>(k)];
    if (button == nullptr) {
        return;
    }
    LayoutButton::leaveDefaults();
    const glm::vec3 p = button->transform().position();
    ProfileStore::writeFloat(ProfileKeys::buttonX(k), p.x);
    ProfileStore::writeFloat(ProfileKeys::buttonY(k), p.y);
    ProfileStore::writeFloat(ProfileKeys::buttonZ(k), p.z);
    // The flag makes the position count at the next start. After a reset and a drag of button 3,
    // only flag 3 is set, so only button 3 is moved.
    ProfileStore::writeFloat(ProfileKeys::positionFlag(k), 1.0f);
}

}  // namespace game
