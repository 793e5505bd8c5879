/*
 * Flies a camera along timed poses and then switches on an object that carries StartScene.
 * introPoses makes the poses from the course's own keys or, without any, from an automatic sweep;
 * buildIntro puts camera, signal and flyover under one root. On each update the flyover adds the
 * frame's time and places the camera through poseAt, while a separate sequence waits to raise the
 * signal. Both run on game time, and poses must be in rising time order.
 */
#include "game/scenes/IntroFlyover.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/StartScene.h"
#include "game/scenes/IntroSweep.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

using engine::Object;

namespace {

// The curve passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only bend it. Halfway, the
// weights are -1/16, 9/16, 9/16 and -1/16.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// A point beside the road, measured level (a bank does not tip the camera's offset).
glm::vec3 besideRoad(const CoursePath& path, float at, float offset, float height) {
    const CenterSample s = path.at(at);
    glm::vec3 side(s.right.x, 0.0f, s.right.z);
    // Where the road's right vector points almost straight up or down, its level part is too short
    // to normalize, so the world's x axis stands in.
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    return s.position + side * offset + glm::vec3(0.0f, height, 0.0f);
}

glm::vec3 resolve(const CoursePath& path, const Placement& p) {
    return p.absolute ? p.position : besideRoad(path, p.at, p.offset, p.height);
}

}  // namespace

glm::quat IntroFlyover::lookRotation(const glm::vec3& eye, const glm::vec3& look) {
    glm::vec3 dir = look - eye;
    if (glm::length(dir) < 1e-4f) {
        // With eye and target together there is no direction, so this returns the identity
        // rotation instead of dividing by zero.
        return glm::quat(1, 0, 0, 0);
    }
    dir = glm::normalize(dir);
    // Straight up or down has no roll to keep; lean the up vector off the view line.
    const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    return glm::quatLookAt(dir, up);
}

IntroPose IntroFlyover::poseAt(const std::vector<IntroPose>& poses, float t) {
    if (poses.empty()) {
        return {};
    }
    if (poses.size() == 1 || t <= poses.front().time) {
        return poses.front();
    }
    if (t >= poses.back().time) {
        return poses.back();
    }
    std::size_t i = 0;
    // Finds the segment holding t and stops at the last but one pose, so i + 1 is valid. With
    // times 0, 2, 5 and t = 3, i ends at 1.
    while (i + 2 < poses.size() && poses[i + 1].time <= t) {
        ++i;
    }
    const IntroPose& a = poses[i];
    const IntroPose& b = poses[i + 1];
    const IntroPose& before = i > 0 ? poses[i - 1] : a;
    const IntroPose& after = i + 2 < poses.size() ? poses[i + 2] : b;
    // Two poses with the same time would give a zero span; the floor keeps the division finite.
    const float span = std::max(b.time - a.time, 1e-4f);
    const float u = std::clamp((t - a.time) / span, 0.0f, 1.0f);
    IntroPose out;
    out.time = t;
    // The end points repeat themselves, which eases the camera in and out of the first and last pose.
    out.eye = catmullRom(i > 0 ? before.eye : 2.0f * a.eye - b.eye, a.eye, b.eye,
                         i + 2 < poses.size() ? after.eye : 2.0f * b.eye - a.eye, u);
    // Past either end the missing neighbor is mirrored: with a = 0 and b = 10, the point before a
    // is -10, so the curve leaves a with slope b - a.
    out.look = catmullRom(i > 0 ? before.look : 2.0f * a.look - b.look, a.look, b.look,
                          i + 2 < poses.size() ? after.look : 2.0f * b.look - a.look, u);
    return out;
}

void IntroFlyover::start() {
    // Places the camera at time zero before the first update moves it.
    apply();
    startSequence(signalEnd());
}

void IntroFlyover::update() {
    elapsed_ += time().deltaTime();
    apply();
}

void IntroFlyover::apply() {
    Object* cam = camera.get();
    if (cam == nullptr || poses.empty()) {
        return;
    }
    // Time is capped at the duration, so the camera holds its final pose while the scene change is
    // under way.
    const IntroPose p = poseAt(poses, std::min(elapsed_, duration));
    cam->transform().setPosition(p.eye);
    cam->transform().setRotation(lookRotation(p.eye, p.look));
}

engine::Sequence IntroFlyover::signalEnd() {
    // Game time, like the signal's own wait: a paused intro neither flies on nor ends.
    co_await engine::seconds(std::max(0.0f, duration - kSignalLead));
    // Looked up after the wait, since the object may have been destroyed meanwhile.
    if (Object* signal = endSignal.get()) {
        signal->setActive(true);
    }
}

std::vector<IntroPose> introPoses(const CourseDesc& course, const CoursePath& path, float startDistance) {
    std::vector<IntroPose> out;
    if (!course.intro.keys.empty()) {
        for (const IntroKey& k : course.intro.keys) {
            out.push_back({k.time, resolve(path, k.eye), resolve(path, k.look)});
        }
        // Keys ending early get a copy of the last pose at the full duration: last key at 6 s,
        // duration 8 s, copy at 8 s. Between the equal poses the curve drifts slightly past and
        // comes back to rest.
        if (out.back().time < course.intro.duration) {
            IntroPose hold = out.back();
            hold.time = course.intro.duration;
            out.push_back(hold);
        }
        return out;
    }
    return automaticSweep(course, path, startDistance);
}

engine::Object* buildIntro(engine::Scene& scene, engine::Object* parent, const std::string& name,
                           const std::vector<IntroPose>& poses, const IntroDesc& intro) {
    engine::Object& root = scene.createObject(name, parent);
    engine::Object& cam = scene.createObject("IntroCamera", &root);
    auto& camera = cam.add<engine::Camera>();
    camera.fieldOfView = intro.fieldOfView;
    camera.farClip = 3000.0f;
    // Above the gameplay scene's own cameras for as long as the intro exists.
    camera.depth = 50;
    // Sets the opening view right away, so the camera does not sit at the origin until the flyover
    // starts.
    const IntroPose first = IntroFlyover::poseAt(poses, 0.0f);
    cam.transform().setPosition(first.eye);
    cam.transform().setRotation(IntroFlyover::lookRotation(first.eye, first.look));

    engine::Object& signal = scene.createObject("EndSignal", &root);
    signal.add<StartScene>();
    // Must stay inactive until signalEnd activates it, as that is what sets StartScene going.
    signal.setActive(false);

    auto& fly = root.add<IntroFlyover>();
    fly.poses = poses;
    fly.duration = intro.duration;
    fly.camera = cam.handle();
    fly.endSignal = signal.handle();
    return &root;
}

}  // namespace game
