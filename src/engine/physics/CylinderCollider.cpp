/*
 * Builds an upright Bullet cylinder from a radius and a height, both held to at least 1e-3, and
 * reports each change through markShapeChanged.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

CylinderCollider::CylinderCollider(float radius, float height, const glm::vec3& center)
    : radius_(std::max(radius, 1e-3f)), height_(std::max(height, 1e-3f)) {
    setCenter(center);
}

void CylinderCollider::setRadius(float radius) {
    radius_ = std::max(radius, 1e-3f);
    markShapeChanged();
}

void CylinderCollider::setHeight(float height) {
    height_ = std::max(height, 1e-3f);
    markShapeChanged();
}

// The corners reach farthest, half the diagonal of the x and z sides: 3 by 4 m gives 2.5 m.
float CylinderCollider::sweptRadius(const glm::vec3& size) { return 0.5f * std::hypot(size.x, size.z); }

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(const glm::vec3& scale) {
    const float r = std::max(radius_ * std::max(scale.x, scale.z), 5e-4f);
    const float halfHeight = std::max(height_ * scale.y * 0.5f, 5e-4f);
    // Bullet takes half extents. With r 0.1 and halfHeight 0.05 the margin becomes 0.01.
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
    // As for boxes: the default 4 cm margin would round off a small pick-up's rim.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(r, halfHeight)));
    return shape;
}

}  // namespace engine
