#include "game/level/SplashFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/SparkBurst.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"

namespace game {

bool SplashFeedback::isSea(const engine::Object& zone) { return zone.compareTag("fail") && zone.name() == "Sea"; }

void SplashFeedback::onTriggerEnter(engine::Collider& other) {
    if (splashed_ || !isSea(other.object())) {
        return;
    }
    splashed_ = true;
    ++splashes_;
    surface_ = transform().position().y;
    // The cameras following the car stop where they are, above the water, watching the splash
    // rather than following the car under it.
    if (auto* car = object().get<vehicle::CarController>()) {
        for (vehicle::CarCamera* c : scene().findComponents<vehicle::CarCamera>()) {
            if (c->target() == car) {
                c->setTarget(nullptr);
            }
        }
    }
    if (sound != nullptr && splashClip != nullptr && sound->isActiveAndEnabled()) {
        sound->playOneShot(splashClip);
    }
    BurstLook spray;
    spray.color = {0.85f, 0.93f, 1.0f};
    spray.size = 0.22f;
    spray.speed = 9.0f;
    spray.lifetime = 0.9f;
    SparkBurst::spawn(scene(), transform().position(), glm::vec3(0.0f, 1.0f, 0.0f), 40, spray);
}

void SplashFeedback::fixedUpdate() {
    if (!splashed_) {
        return;
    }
    auto* body = object().get<engine::Rigidbody>();
    if (body == nullptr) {
        return;
    }
    // The water slows the car at once, then it settles to its depth and stays there (held every
    // step: the engine's forces would push it on). A retry loads the scene afresh.
    if (held_ || transform().position().y <= surface_ - kSinkDepth) {
        held_ = true;
        body->setUseGravity(false);
        body->stop();
        return;
    }
    body->setVelocity(body->velocity() * 0.85f);
}

}  // namespace game
