/*
 * Builds keyframe tracks and samples them. The public builders turn their keys into one common
 * form, a time with a vec4, and pass through add, which sorts them and appends a track to the
 * clip. sample and length rely on that order, reading the first and last keys as the ends of the
 * track. What a sampled value means is left to whoever applies it.
 */
#include "engine/animation/AnimationClip.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

glm::vec4 AnimationClip::Track::sample(float t) const {
    if (keys.empty()) {
        return glm::vec4(0.0f);
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    // The first key after t; t at a key time thus starts that key's segment at fraction 0,
    // which gives the key's value exactly.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& k) { return time < k.time; });
    // Past the two returns above, t lies strictly between the first and last key times, so
    // upper_bound gives neither begin nor end and both neighbours exist.
    const Key& b = *next;
    const Key& a = *(next - 1);
    // Activity is checked here as well as in add, because tracks is public and a track can be put
    // there directly.
    if (interpolation == Interpolation::Step || property == Property::Active) {
        return a.value;
    }
    // b.time is greater than t and a.time is not, so the divisor is above zero even where keys
    // share a time. Keys of -300 at 0 s and 200 at 0.35 s, sampled at 0.175 s, give f = 0.5 and
    // the value -50.
    const float f = (t - a.time) / (b.time - a.time);
    return glm::mix(a.value, b.value, f);
}

AnimationClip::Track& AnimationClip::add(std::string path, Property property, Interpolation interpolation,
                                         std::vector<Key> keys) {
    // Stable, so keys sharing a time keep the order they were given in. Two such keys in mid-track
    // make a jump, with the later one counting from that time on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    Track track;
    track.path = std::move(path);
    track.property = property;
    track.interpolation = property == Property::Active ? Interpolation::Step : interpolation;
    track.keys = std::move(keys);
    tracks.push_back(std::move(track));
    // The reference points into the vector and holds only until another track is added; color uses
    // it at once to attach its setter.
    return tracks.back();
}

namespace {
std::vector<AnimationClip::Key> toKeys(const std::vector<std::pair<float, glm::vec3>>& in) {
    std::vector<AnimationClip::Key> out;
    out.reserve(in.size());
    for (const auto& [t, v] : in) {
        out.push_back({t, glm::vec4(v, 0.0f)});
    }
    return out;
}
}  // namespace

AnimationClip& AnimationClip::position(std::string path, std::vector<std::pair<float, glm::vec3>> keys,
                                       Interpolation interpolation) {
    add(std::move(path), Property::Position, interpolation, toKeys(keys));
    return *this;
}

AnimationClip& AnimationClip::rotation(std::string path, std::vector<std::pair<float, glm::vec3>> degreeKeys,
                                       Interpolation interpolation) {
    add(std::move(path), Property::Rotation, interpolation, toKeys(degreeKeys));
    return *this;
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<std::pair<float, glm::vec3>> keys,
                                    Interpolation interpolation) {
    add(std::move(path), Property::Scale, interpolation, toKeys(keys));
    return *this;
}

AnimationClip& AnimationClip::color(std::string path, std::vector<std::pair<float, glm::vec4>> keys,
                                    std::function<void(Object&, const glm::vec4&)> setter) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, v] : keys) {
        out.push_back({t, v});
    }
    add(std::move(path), Property::Color, Interpolation::Linear, std::move(out)).colorSetter = std::move(setter);
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, std::vector<std::pair<float, bool>> keys) {
    std::vector<Key> out;
    out.reserve(keys.size());
    for (const auto& [t, on] : keys) {
        out.push_back({t, glm::vec4(on ? 1.0f : 0.0f)});
    }
    add(std::move(path), Property::Active, Interpolation::Step, std::move(out));
    return *this;
}

float AnimationClip::length() const {
    float end = 0.0f;
    for (const Track& t : tracks) {
        if (!t.keys.empty()) {
            // Keys are in time order, so the last one is the track's latest.
            end = std::max(end, t.keys.back().time);
        }
    }
    return end;
}

}  // namespace engine
