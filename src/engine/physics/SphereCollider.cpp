/*
 * Supplies a ball shape to the collider base class, keeping the radius above zero and reporting
 * its changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace engine {

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : radius_(std::max(radius, 1e-3f)) {
    setCenter(center);
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::max(radius, 1e-3f);
    markShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 1) gives 1.
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 5e-4f));
}

}  // namespace engine
