// CylinderCollider: an upright cylinder about the object's local y axis (pick-ups that spin).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CylinderCollider : public Collider {
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f));

    // Radius before the object's scale (the larger of its x and z scales applies), m, > 0.
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Full height along local y before the object's scale, m, > 0.
    float height() const { return height_; }
    void setHeight(float height);

    // The radius of the upright cylinder a box of `size` sweeps out turning about its y axis:
    // what the box reaches whatever its angle.
    static float sweptRadius(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
};

}  // namespace engine
