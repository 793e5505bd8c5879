#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(glm::max(size, glm::vec3(1e-3f))) {
    setCenter(center);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::max(size, glm::vec3(1e-3f));
    markShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) {
    const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(5e-4f));
    auto shape = std::make_unique<btBoxShape>(detail::toBt(half));
    // Bullet's default margin rounds a box's corners by 4 cm; small pick-ups keep their size.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return shape;
}

}  // namespace engine
