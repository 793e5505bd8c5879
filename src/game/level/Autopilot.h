// Autopilot: drives the player's car along the course's center-line with the inputs a player has.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Scene;
}

namespace vehicle {
class CarController;
}

namespace game {

class CourseTrack;
class CoursePath;
class healthbar;
struct CourseDesc;

// The speed, m/s, at which a car leaving a lip pitched `lipPitch` degrees up flies `reach` m (seen
// from above) and comes down `drop` m lower, in flight without drag; 0 when no speed gets there
// (a target above the line the lip points along).
float takeOffSpeed(float lipPitch, float reach, float drop);

// One jump of a course as the autopilot plans it: where to be slow enough and how fast to leave.
struct JumpPlan {
    float rampStart = 0.0f;  // m along the path where the kicker begins (the lip itself when there is no kicker)
    float lip = 0.0f;        // m along the path where the gap begins
    float landing = 0.0f;    // m along the path where the landing begins
    float rise = 0.0f;       // m the kicker climbs from its start to the lip (0..20)
    float lipSpeed = 0.0f;   // m/s to leave the lip with: lands on the landing's middle (0..200)
    float slowest = 0.0f;    // m/s that still lands a car length past the gap (0..200)
    float reach = 0.0f;      // m from the lip to the landing's middle, seen from above
    float landingEnd = 0.0f; // m along the path where the landing piece ends
};

// What one jump the autopilot drove did, for tools and tests.
struct JumpFlown {
    float lip = 0.0f;        // m along the path where the gap begins
    float planned = 0.0f;    // m/s the plan wanted at the lip
    float lipSpeed = 0.0f;   // m/s the car had on its last step on the kicker
    float landedAt = 0.0f;   // m past the lip where a wheel touched again
    float reach = 0.0f;      // m past the lip of the landing's middle
    float landingLength = 0.0f;  // m of the landing from the gap's end
};

// The jumps of `course`: every gap, with the kicker before it and the piece after it as landing.
std::vector<JumpPlan> planJumps(const CourseDesc& course, const CoursePath& path);

// Sits on its own object of the gameplay scene. While the level's clock runs it holds gas, brake
// and steering through the driving controls' held inputs (the path the console's `drive` takes)
// and presses and releases the nitro control as a finger would; it never moves the car itself.
// It aims at a point of the center-line ahead, slows for the curves it sees coming, keeps the
// wheel straight in the air and lines up on the center before a jump. Before a jump it brakes to
// the speed that lands on the landing's middle and, on the kicker, neither brakes nor gains more
// than the climb will cost. When the clock stops (the
// finish, or time is up) it lets go of everything, so the finish brake and the player's own
// controls take over again.
class Autopilot : public engine::Component {
public:
    // Lateral grip it dares in a curve, m/s² per unit of the car's tyre grip (0..20).
    float lateralPerGrip = 7.0f;
    // Deceleration it plans its braking with, m/s² (1..20).
    float braking = 6.0f;
    // How far ahead it looks for curves and jumps at the least, m (20..400); a fast car looks as
    // far as it needs to brake from its speed.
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
    // The jumps driven so far this run, in order.
    const std::vector<JumpFlown>& jumpsFlown() const { return flown_; }

    // fixedUpdate: sets the inputs the car reads in its next step (it is created after the cars,
    // so they act one 20 ms step late, well under a player's reaction).
    void fixedUpdate() override;
    // onDisable/onDestroy: lets go of the held inputs and of the nitro control.
    void onDisable() override;

private:
    void letGo();
    void setNitro(bool on);
    float targetSpeed(float distance, float topSpeed, float grip, float speed) const;
    const JumpPlan* jumpUnder(float distance) const;
    void noteJump(bool grounded);

    bool driving_ = false;
    bool nitroHeld_ = false;
    float distance_ = -1.0f;
    vehicle::CarController* car_ = nullptr;
    CourseTrack* track_ = nullptr;
    std::vector<JumpPlan> jumps_;  // of track_'s course
    std::vector<JumpFlown> flown_;
    int kicker_ = -1;        // the jump whose kicker the car was last on, -1 none
    float kickerSpeed_ = 0.0f;
    bool airborne_ = false;  // in the air past that kicker's lip
};

}  // namespace game
