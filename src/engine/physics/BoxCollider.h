// BoxCollider: a box-shaped collider (a chassis, a trigger volume, a wall, a coin's pick-up zone).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    // Full extents along the object's local axes before its scale, m, each > 0.
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
