// Transform: an object's local position, rotation and scale, and its place in the world.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class Object;

// World axes: +Y up, +X right, -Z forward (the OpenGL convention). A car faces -Z of its object.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    // Local values are relative to the parent object (or the world for a root).
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    // World values go through the parent chain.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    // Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    // Turns the object about its own axes by the given Euler angles in degrees.
    void rotate(const glm::vec3& degrees);
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 lossyScale() const;

    // Counts every change made through the setters; physics compares it to tell a teleport by
    // game code from its own write-back.
    std::uint64_t version() const { return version_; }
    // Sets the world pose without counting it as an outside change (physics write-back only).
    void setWorldPoseSilently(const glm::vec3& p, const glm::quat& r);

    Object& object() const { return owner_; }

private:
    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t version_ = 0;
};

}  // namespace engine
