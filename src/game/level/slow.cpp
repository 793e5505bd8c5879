#include "game/level/slow.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/level/Constrain.h"
#include "game/level/CarObjects.h"
#include "game/menu/MainMenu.h"

namespace game {

void slow::start() {
    cam = scene().findWithTag("MainCamera");
    // Every car of the scene is named after its number, so every car is found, whichever the
    // player drives; the cars are still hidden here, which a plain name find would miss.
    if (engine::Object* car = findCarObject(scene(), MainMenu::carNumber)) {
        player = car;
    }
}

void slow::onTriggerEnter(engine::Collider& other) {
    if (player == nullptr || !other.bodyObject().compareTag("Player")) {
        return;
    }
    constrain(player, engine::RigidbodyConstraints::FreezeRotationX);
    // 0.7 s of game time, as long as the slow motion lasts.
    locked_ = player->handle();
    lockedSteps_ = 35;
    startSequence(speed());
}

void slow::fixedUpdate() {
    if (lockedSteps_ > 0 && --lockedSteps_ == 0) {
        constrain(locked_.get(), engine::RigidbodyConstraints::None);
    }
}

engine::Sequence slow::speed() {
    engine::Time& clock = time();
    // Four short waits: one frame each, a step down per frame.
    co_await engine::seconds(0.002);
    clock.setTimeScale(0.9f);
    co_await engine::seconds(0.002);
    clock.setTimeScale(0.8f);
    co_await engine::seconds(0.002);
    clock.setTimeScale(0.7f);
    co_await engine::seconds(0.002);
    clock.setTimeScale(0.6f);
    co_await engine::seconds(0.7);
    clock.setTimeScale(1.0f);
}

}  // namespace game
