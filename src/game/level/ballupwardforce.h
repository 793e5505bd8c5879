// ballupwardforce: a ball of the course that is kicked up, with a short kick sound, when the car hits it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
class Rigidbody;
}  // namespace engine

namespace game {

class ballupwardforce : public engine::Component {
public:
    engine::Rigidbody* rb = nullptr;  // scene data: the ball's body
    float speed = 7.0f;               // sideways force factor, N per second of step

    // Upward part of the kick, N for one physics step.
    static constexpr float kUpwardForce = 4.2f;
    // How long the car's kick sound stays on, s of game time.
    static constexpr double kSoundTime = 0.5;

    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Sequence ballkicksoundcall();

    // The car that hit the ball last; its audio source carries the kick sound.
    engine::Handle<engine::Object> sound;
};

}  // namespace game
