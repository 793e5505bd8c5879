// IntroFlyover: flies a level's intro camera over the course and raises the intro's end signal.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fwd.h"
#include "engine/core/Handle.h"
#include "game/course/CourseDesc.h"
#include "game/course/CoursePath.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace game {

// One pose of the fly-over in world space.
struct IntroPose {
    float time = 0.0f;       // s from the intro's start
    glm::vec3 eye{0.0f};     // m
    glm::vec3 look{0.0f};    // m, the point the camera looks at
};

class IntroFlyover : public engine::Component {
public:
    std::vector<IntroPose> poses;     // in time order, at least two
    float duration = 10.0f;           // s of game time; the camera holds the last pose after it
    engine::Handle<engine::Object> camera;     // the object moved (it carries the Camera)
    engine::Handle<engine::Object> endSignal;  // activated 1.5 s before the end (it carries StartScene)

    // Lead time of the end signal: the countdown starts that long after the signal appears.
    static constexpr float kSignalLead = 1.5f;

    void start() override;
    void update() override;

    float elapsed() const { return elapsed_; }
    // The pose at time t (s), a smooth curve through the poses.
    static IntroPose poseAt(const std::vector<IntroPose>& poses, float t);
    static glm::quat lookRotation(const glm::vec3& eye, const glm::vec3& look);

private:
    engine::Sequence signalEnd();
    void apply();

    float elapsed_ = 0.0f;
};

// The fly-over's poses in world space: the file's keys, or an automatic sweep when it has none
// (IntroSweep: a wide turn over the course, along the road from the finish, ending low behind
// the start line).
std::vector<IntroPose> introPoses(const CourseDesc& course, const CoursePath& path, float startDistance);

// Builds the intro under `parent`: a root named `name` with the fly-over, its camera and the
// inactive end-signal object. Returns the root.
engine::Object* buildIntro(engine::Scene& scene, engine::Object* parent, const std::string& name,
                           const std::vector<IntroPose>& poses, const IntroDesc& intro);

}  // namespace game
