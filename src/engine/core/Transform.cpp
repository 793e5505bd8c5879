/*
 * Keeps a pose relative to the parent and works out world values on demand by recursing up the
 * parent chain to the root. Nothing is cached, so a moved parent shows at once in its children,
 * without changing their version counts. World setters convert into the parent's space and then
 * store through the local setters, which do the counting.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++version_;
}

void Transform::setLocalRotation(const glm::quat& r) {
    // Keeps the stored quaternion at unit length, so products of many small turns do not drift.
    localRotation_ = glm::normalize(r);
    ++version_;
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++version_;
}

glm::vec3 Transform::position() const {
    const Object* parent = owner_.parent();
    if (parent == nullptr) {
        return localPosition_;
    }
    return glm::vec3(parent->transform().worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::rotation() const {
    const Object* parent = owner_.parent();
    if (parent == nullptr) {
        return localRotation_;
    }
    return parent->transform().rotation() * localRotation_;
}

void Transform::setPosition(const glm::vec3& p) {
    const Object* parent = owner_.parent();
    if (parent == nullptr) {
        setLocalPosition(p);
        return;
    }
    // The inverse exists only while no ancestor has a zero scale on an axis.
    setLocalPosition(glm::vec3(glm::inverse(parent->transform().worldMatrix()) * glm::vec4(p, 1.0f)));
}

void Transform::setRotation(const glm::quat& r) {
    const Object* parent = owner_.parent();
    if (parent == nullptr) {
        setLocalRotation(r);
        return;
    }
    setLocalRotation(glm::inverse(parent->transform().rotation()) * r);
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(glm::quat(glm::radians(degrees))); }

void Transform::rotate(const glm::vec3& degrees) {
    // Multiplying on the right applies the turn in the object's own frame.
    setLocalRotation(localRotation_ * glm::quat(glm::radians(degrees)));
}

glm::mat4 Transform::localMatrix() const {
    // Points are scaled first, then rotated, then moved: unrotated, x = 1 with scale 2 and
    // position 5 lands at 7.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
    const Object* parent = owner_.parent();
    if (parent == nullptr) {
        return localMatrix();
    }
    return parent->transform().worldMatrix() * localMatrix();
}

glm::vec3 Transform::lossyScale() const {
    const Object* parent = owner_.parent();
    return parent == nullptr ? localScale_ : parent->transform().lossyScale() * localScale_;
}

void Transform::setWorldPoseSilently(const glm::vec3& p, const glm::quat& r) {
    // The two setters below each raise the count, so it is put back afterwards.
    const std::uint64_t before = version_;
    setPosition(p);
    setRotation(r);
    version_ = before;
}

}  // namespace engine
