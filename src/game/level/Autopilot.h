// Autopilot: drives the player's car along the course's centre-line with the inputs a player has.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace vehicle {
class CarController;
}

namespace game {

class CourseTrack;
class healthbar;

// Sits on its own object of the gameplay scene. While the level's clock runs it holds gas, brake
// and steering through the driving controls' held inputs (the path the console's `drive` takes)
// and presses and releases the nitro control as a finger would; it never moves the car itself.
// It aims at a point of the centre-line ahead, slows for the curves it sees coming, keeps the
// wheel straight in the air and lines up on the centre before a jump. When the clock stops (the
// finish, or time is up) it lets go of everything, so the finish brake and the player's own
// controls take over again.
class Autopilot : public engine::Component {
public:
    // Lateral grip it dares in a curve, m/s² per unit of the car's tyre grip (0..20).
    float lateralPerGrip = 7.0f;
    // Deceleration it plans its braking with, m/s² (1..20).
    float braking = 6.0f;
    // How far ahead it looks for curves and jumps, m (20..400).
    float lookahead = 160.0f;
    // Fire nitro on straights while the meter holds any.
    bool useNitro = true;

    // The autopilot of `scene`, added on an object "Autopilot" when there is none yet.
    static Autopilot& engage(engine::Scene& scene);
    // Removes the scene's autopilot (if any) and lets go of the held inputs. True if one was driving.
    static bool disengage(engine::Scene& scene);

    // Whether it is holding inputs at the moment (the clock runs and a car and a course were found).
    bool driving() const { return driving_; }
    // The distance along the path it last placed the car at, m.
    float distance() const { return distance_; }

    // fixedUpdate: sets the inputs the car reads in its next step (it is created after the cars,
    // so they act one 20 ms step late, well under a player's reaction).
    void fixedUpdate() override;
    // onDisable/onDestroy: lets go of the held inputs and of the nitro control.
    void onDisable() override;

private:
    void letGo();
    void setNitro(bool on);
    float targetSpeed(const CourseTrack& track, float distance, float topSpeed, float grip, float speed) const;

    bool driving_ = false;
    bool nitroHeld_ = false;
    float distance_ = -1.0f;
    vehicle::CarController* car_ = nullptr;
    CourseTrack* track_ = nullptr;
};

}  // namespace game
