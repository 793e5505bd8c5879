/*
 * Reacts to a hit by an object tagged "Player": the ball's body gets a force, and the hitter's own
 * AudioSource is switched on until a sequence switches it off again after kSoundTime.
 */
#include "game/level/ballupwardforce.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

void enableSound(engine::Object* car, bool on) {
    if (car == nullptr) {
        return;
    }
    if (auto* source = car->get<engine::AudioSource>()) {
        source->setEnabled(on);
    }
}

}  // namespace

void ballupwardforce::onCollisionEnter(const engine::Collision& collision) {
    engine::Object& hitter = collision.object();
    if (!hitter.compareTag("Player")) {
        return;
    }
    if (rb != nullptr) {
        // An ordinary force for one step; its sideways part scales with the step's length.
        rb->addForce({speed * time().deltaTime(), kUpwardForce, 0.0f}, engine::ForceMode::Force);
    }
    // Kept as a member because the sequence needs the car again after its wait; enableSound()
    // accepts null.
    sound = hitter.handle();
    enableSound(sound.get(), true);
    startSequence(ballkicksoundcall());
}

engine::Sequence ballupwardforce::ballkicksoundcall() {
    co_await engine::seconds(kSoundTime);
    enableSound(sound.get(), false);
}

}  // namespace game
