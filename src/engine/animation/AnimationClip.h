// AnimationClip: a named set of keyframe tracks on an object and its children.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Object;

// Plain data, built by scene builders:
//
//   AnimationClip specs("specs");
//   specs.position("", {{0.0f, {640, -300, 0}}, {0.35f, {640, 200, 0}}});  // slide the panel in
//
// Times are seconds of game time from the start of the clip. Between two keys a value is
// interpolated linearly (or held, for Step tracks and always for activity); before the first key
// it is the first key's value, after the last the last's.
class AnimationClip {
public:
    enum class Property {
        Position,  // local position (x, y, z); for widgets the parent-relative pixel offset
        Rotation,  // local rotation as Euler angles in degrees (x, y, z), interpolated per angle
        Scale,     // local scale (x, y, z)
        Color,     // RGBA of the target's first Graphic, or what `colorSetter` does with it
        Active,    // the target is active while the value's x is 0.5 or more
    };
    enum class Interpolation { Linear, Step };

    struct Key {
        float time = 0.0f;  // s from the clip's start
        glm::vec4 value{0.0f};
    };

    struct Track {
        std::string path;  // the target: "" the animated object itself, else a child path "a/b"
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key> keys;  // in time order
        // Color tracks only: applies the color to something that is not a Graphic (a material).
        std::function<void(Object& target, const glm::vec4& color)> colorSetter;

        // The track's value at time t, s.
        glm::vec4 sample(float t) const;
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name, bool loop = false) : name(std::move(name)), loop(loop) {}

    std::string name;
    bool loop = false;  // a looping clip starts over at its length and plays until stopped
    std::vector<Track> tracks;

    // Builders: each adds one track (keys sorted by time) and returns the clip.
    AnimationClip& position(std::string path, std::vector<std::pair<float, glm::vec3>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& rotation(std::string path, std::vector<std::pair<float, glm::vec3>> degreeKeys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& scale(std::string path, std::vector<std::pair<float, glm::vec3>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& color(std::string path, std::vector<std::pair<float, glm::vec4>> keys,
                         std::function<void(Object&, const glm::vec4&)> setter = {});
    AnimationClip& active(std::string path, std::vector<std::pair<float, bool>> keys);

    // The time of the last key of any track, s (0 for a clip without keys).
    float length() const;

private:
    Track& add(std::string path, Property property, Interpolation interpolation, std::vector<Key> keys);
};

}  // namespace engine
