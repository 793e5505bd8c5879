// CameraSightLine: keeps a camera in sight of the car by pulling it in front of what lies between.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicle {

// Each frame a sphere of `radius` is swept from the point looked at (on the car) towards the place
// the camera wants; when it meets something solid (a barrier, the deck, a prop) the camera comes
// forward to `clearance` in front of it at once, so the lens never sits inside the world or under
// the road. When the way clears again it eases back out at `easeOut` per second rather than
// jumping, so a post flicking past does not make the view snap to and fro.
class CameraSightLine {
public:
    float radius = 0.35f;     // m, the lens's room: the near clip plane's corners stay out of walls
    float clearance = 0.3f;   // m kept in front of what was hit
    float easeOut = 4.0f;     // 1/s, how fast the camera goes back out when the way is clear

    // The place to put the camera: `wanted`, or nearer `lookAt` along the same line when the way
    // is blocked. `ignore`: the car's own body. `dt`: the frame's time, s.
    glm::vec3 place(engine::PhysicsWorld& world, const engine::Rigidbody* ignore, const glm::vec3& lookAt,
                    const glm::vec3& wanted, float dt);
    // Forgets the eased distance (after a teleport or a cut to a new shot).
    void reset() { reach_ = -1.0f; }
    // The distance from the point looked at allowed last frame, m (-1 before the first).
    float reach() const { return reach_; }

private:
    float reach_ = -1.0f;
};

}  // namespace vehicle
