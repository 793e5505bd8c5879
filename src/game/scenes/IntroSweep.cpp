#include "game/scenes/IntroSweep.h"

#include "game/course/CourseTrack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr int kKeys = 240;

float smooth(float edge0, float edge1, float x) {
    const float u = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// What sets one level's sweep apart from another's.
struct SweepStyle {
    float firstAngle = 135.0f;  // degrees from the start's heading where the wide turn begins
    float turn = 80.0f;         // degrees it turns through, signed
    float highShare = 0.5f;     // height of the wide turn per metre of the course's radius
    float side = 1.0f;          // +1 right of the road, -1 left, for the flight along it
    float nearDistance = 22.0f; // m from the road point looked at, along the road
    float nearHeight = 12.0f;   // m above it
};

SweepStyle styleOf(int level) {
    SweepStyle s;
    const int k = std::max(level, 0);
    s.firstAngle = 135.0f + 47.0f * static_cast<float>(k);
    s.turn = (k % 2 == 0 ? 1.0f : -1.0f) * (70.0f + 8.0f * static_cast<float>(k % 3));
    s.highShare = 0.38f + 0.06f * static_cast<float>(k % 4);
    s.side = k % 3 == 1 ? -1.0f : 1.0f;
    s.nearDistance = 18.0f + 4.0f * static_cast<float>(k % 4);
    s.nearHeight = 9.0f + 3.0f * static_cast<float>(k % 3);
    return s;
}

glm::vec3 level(const glm::vec3& v, const glm::vec3& fallback) {
    const glm::vec3 flat(v.x, 0.0f, v.z);
    return glm::length(flat) > 1e-4f ? glm::normalize(flat) : fallback;
}

}  // namespace

std::vector<IntroPose> automaticSweep(const CourseDesc& course, const CoursePath& path, float startDistance) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const CenterSample& s : path.samples()) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    const float radius = std::max(60.0f, 0.5f * std::max(hi.x - lo.x, hi.z - lo.z));
    const SweepStyle style = styleOf(course.level);
    const float d = course.intro.duration;
    const CenterSample start = path.at(startDistance);
    const float finish = courseFinishDistance(course, path);
    const float middle = 0.5f * (startDistance + finish);
    const float flightEnd = std::min(startDistance + 40.0f, finish);
    const glm::vec3 forward = level(start.forward, glm::vec3(0, 0, -1));
    const glm::vec3 lastEye = start.position - forward * 13.0f + glm::vec3(0.0f, 4.5f, 0.0f);
    const glm::vec3 lastLook = start.position + forward * 35.0f + glm::vec3(0.0f, 1.0f, 0.0f);

    std::vector<IntroPose> out;
    for (int i = 0; i <= kKeys; ++i) {
        const float u = static_cast<float>(i) / kKeys;
        // The road point looked at: drifting from the course's middle to the finish during the
        // turn, then back along the road towards the start.
        const float along = u < 0.42f ? middle + (finish - middle) * smooth(0.0f, 0.42f, u)
                                      : finish + (flightEnd - finish) * smooth(0.42f, 0.86f, u);
        const CenterSample at = path.at(along);
        const glm::vec3 look = at.position + glm::vec3(0.0f, 1.0f, 0.0f);
        // Far and high around the course, then close beside the road, ahead of the point looked at.
        const glm::vec3 far = headingDirection(start.heading + style.firstAngle + style.turn * smooth(0.0f, 0.42f, u)) *
                                  (radius * 1.1f) +
                              glm::vec3(0.0f, radius * style.highShare + 25.0f, 0.0f);
        const glm::vec3 side = level(at.right, glm::vec3(1, 0, 0)) * style.side;
        const glm::vec3 ahead = -level(at.forward, forward);
        const glm::vec3 near = glm::normalize(side + 0.6f * ahead) * style.nearDistance +
                               glm::vec3(0.0f, style.nearHeight, 0.0f);
        const float closing = smooth(0.3f, 0.55f, u);
        IntroPose pose{u * d, look + far + (near - far) * closing, look};
        // The last stretch settles behind the start line, where the countdown shows the car.
        const float landing = smooth(0.84f, 1.0f, u);
        pose.eye += (lastEye - pose.eye) * landing;
        pose.look += (lastLook - pose.look) * landing;
        out.push_back(pose);
    }
    return out;
}

}  // namespace game
