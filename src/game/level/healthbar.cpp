#include "game/level/healthbar.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Numbered.h"
#include "game/level/SetShown.h"
#include "game/menu/MainMenu.h"
#include "vehicle/DriveButton.h"

namespace game {

void healthbar::awake() {
    healthBar = object().get<engine::Image>();
    noZ = false;
    health = 0.0f;
}

void healthbar::fixedUpdate() {
    if (noZ) {
        health -= kDrainPerStep;
        // An empty meter gives no more boost: the car lets go of it even while the player still
        // holds the nitro control, and the meter stays at empty instead of running below it.
        if (health <= 0.0f) {
            health = 0.0f;
            healthDecrease();
        }
    }
}

void healthbar::update() {
    if (healthBar != nullptr) {
        healthBar->setFillAmount(health / maxhealth);
    }
    const float shownFill = healthBar != nullptr ? healthBar->fillAmount() : health / maxhealth;
    setShown(NosBtnz, shownFill <= 0.0f);
}

void healthbar::healthincrease() {
    noZ = true;
    sendToRaceButton(true);
    setShown(numbered(speedeffects, MainMenu::carNumber), true);
}

void healthbar::healthDecrease() {
    noZ = false;
    sendToRaceButton(false);
    setShown(numbered(speedeffects, MainMenu::carNumber), false);
}

void healthbar::sendToRaceButton(bool down) {
    if (RaceButton == nullptr) {
        return;
    }
    engine::Object& target = RaceButton->object();
    if (down && !target.activeInHierarchy()) {
        return;
    }
    // Straight to the control, as a finger on it would arrive, whatever covers it on the screen.
    engine::PointerEvent event;
    event.pointerId = kMeterPointer;
    if (const auto* rect = target.get<engine::RectTransform>()) {
        event.position = rect->center();
    }
    event.pressPosition = event.position;
    event.pressed = &target;
    event.hit = &target;
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        engine::Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (down) {
            c->onPointerDown(event);
        } else {
            c->onPointerUp(event);
        }
    }
}

}  // namespace game
