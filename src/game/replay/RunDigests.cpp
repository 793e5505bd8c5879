/*
 * Hashes what a run depends on and decides from a replay's start data whether it can be played
 * here. RunRecorder stores the digests made by these same functions when a run starts, so changing
 * what they cover makes replays kept earlier stop matching. The course is compared here, before a
 * scene loads; RunRecorder compares the car digest once the car exists.
 */
#include "game/replay/RunDigests.h"

#include "engine/core/Fnv1a.h"
#include "game/replay/ReplayFile.h"
#include "game/trial/CourseDigest.h"
#include "game/scenes/Courses.h"
#include "vehicle/CarController.h"

#include "engine/physics/WheelCollider.h"

#include <fmt/format.h>

#include <vector>

namespace game {

std::uint64_t courseDigest(int level) { return trial::courseDigest(courseFile(level)); }

// Hashes the raw bytes of a flat float list, so the order and number of entries count as much as
// their values, and the smallest change in one setting gives another digest. The model is cast to
// float to keep the list uniform.
std::uint64_t carDigest(const vehicle::CarController& car) {
    const vehicle::CarSettings& s = car.settings;
    std::vector<float> values = {
        static_cast<float>(s.model), s.mass, s.bodySize.x, s.bodySize.y, s.bodySize.z, s.bodyCenter.x, s.bodyCenter.y,
        s.bodyCenter.z, s.centerOfMassHeight, s.wheelBase, s.trackWidth, s.wheelRadius,
        s.suspensionDistance, s.suspensionFrequency, s.suspensionDamping, s.antiRoll, s.grip, s.rearGrip,
        s.rollInfluence, s.enginePower, s.maxDriveForce, s.frontDriveShare, s.topSpeed, s.reverseSpeed,
        s.dragCoefficient, s.rollingResistance, s.brakeForce, s.frontBrakeShare, s.handbrakeForce, s.handbrakeGrip,
        s.steeringAngle, s.highSpeedSteeringAngle, s.steeringSpeed, s.downforce, s.airAngularDamping,
        s.groundAngularDamping, s.boostForce, s.boostTopSpeed,
    };
    // A missing wheel still adds two zeros, so the entries of the wheels after it keep their
    // places.
    for (const engine::WheelCollider* w : car.wheels) {
        values.push_back(w != nullptr ? w->radius() : 0.0f);
        values.push_back(w != nullptr ? w->suspensionDistance() : 0.0f);
    }
    return engine::fnv1a64(values.data(), values.size() * sizeof(float));
}

// Passing 0 means that no custom course is registered, so a replay of level 0 is always refused
// through this overload.
std::optional<std::string> replayRefusal(const Replay& replay) { return replayRefusal(replay, 0); }

std::optional<std::string> replayRefusal(const Replay& replay, std::uint64_t customDigest) {
    if (replay.start.gameVersion != kGameVersion) {
        return fmt::format("the replay was recorded by Skyramp {}, this is {}", replay.start.gameVersion, kGameVersion);
    }
    // A level 0 replay that starts at a checkpoint or names a car outside 1 to 10 skips this
    // branch and is refused by the range check below.
    if (replay.start.level == 0 && !replay.start.fromCheckpoint && replay.start.car >= 1 && replay.start.car <= 10) {
        // Tested before the comparison, because a replay whose own digest is 0 would otherwise
        // match the 0 that means no course.
        if (customDigest == 0) {
            return std::string("the replay is of a custom course: give its file with --course FILE");
        }
        if (replay.start.courseDigest != customDigest) {
            return fmt::format("the custom course is not the one the replay was recorded on (course digest {:016x}, "
                               "this one {:016x})",
                               replay.start.courseDigest, customDigest);
        }
        return std::nullopt;
    }
    // Comes before the course is hashed, so that only levels 1 to 10 are looked up.
    if (replay.start.level < 1 || replay.start.level > 10 || replay.start.car < 1 || replay.start.car > 10) {
        return fmt::format("the replay names level {} and car {}, which this game does not have", replay.start.level,
                           replay.start.car);
    }
    if (replay.start.fromCheckpoint) {
        return "the run was restarted at a checkpoint; only runs from the start line can be replayed";
    }
    if (replay.start.courseDigest != courseDigest(replay.start.level)) {
        return fmt::format("level {}'s course has changed since the replay was recorded (course digest {:016x}, now {:016x})",
                           replay.start.level, replay.start.courseDigest, courseDigest(replay.start.level));
    }
    return std::nullopt;
}

}  // namespace game
