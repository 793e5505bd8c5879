// SphereCollider: a ball-shaped collider (kick balls, round pick-ups).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

    // Radius before the object's scale (the largest scale axis applies), m, > 0.
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
