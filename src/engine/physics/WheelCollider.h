// WheelCollider: one suspended, driven and steered wheel of a Rigidbody, cast as a ray onto the road.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class VehicleAction;
}

// The wheel's object marks the top of its suspension; the wheel hangs below it along the body's
// down axis, at most suspensionDistance + radius. Wheels belong to the nearest Rigidbody on their
// object or above it, and turn that body into a raycast vehicle. They touch only static and
// kinematic geometry (a car does not stand on a ball; its chassis box kicks it) and pass through
// triggers. Every setting takes effect at the next physics substep.
class WheelCollider : public Component {
public:
    WheelCollider() = default;
    ~WheelCollider() override;

    // Suspension length at full extension, also its travel, m, >= 0.02.
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance);
    // m, >= 0.05.
    float radius() const { return radius_; }
    void setRadius(float radius);

    // Natural frequency of the spring with the body's weight shared over its wheels, Hz, > 0
    // (1.5 soft .. 3 stiff). Mass independent, so one value suits a hatch and a truck.
    float suspensionFrequency = 2.0f;
    // Damping ratio of the suspension, 0..1 (0.3 bouncy .. 0.8 firm).
    float suspensionDamping = 0.5f;
    // Tyre friction coefficient (peak grip as a share of the load), > 0, about 1..3.
    float grip = 2.0f;
    // How much of the sideways tyre force rolls the body, 0..1 (0 none, 1 fully physical).
    float rollInfluence = 0.1f;

    // Driving force at the tyre's contact, N; positive pushes the body forward (-Z).
    float motorForce = 0.0f;
    // Braking force at the contact, N, >= 0; ignored while motorForce is not 0.
    float brakeForce = 0.0f;
    // Steering angle, degrees; positive turns right.
    float steerAngle = 0.0f;

    // Results of the last physics step.
    bool isGrounded() const { return grounded_; }
    glm::vec3 contactPoint() const { return contactPoint_; }    // m, world
    glm::vec3 contactNormal() const { return contactNormal_; }  // unit, world
    // Current suspension length, m (suspensionDistance when hanging free).
    float suspensionLength() const { return suspensionLength_; }
    // 0 fully extended .. 1 fully compressed.
    float compression() const;
    // Share of the tyre's requested force it could transmit, 0..1 (below 1 it slides).
    float skid() const { return skid_; }
    // Spin angle, rad, and spin rate, revolutions per minute.
    float rotation() const { return rotation_; }
    float rpm() const { return rpm_; }
    // Pose of the wheel's center with steering and spin, world (for placing its model).
    glm::vec3 wheelPosition() const;
    glm::quat wheelRotation() const;

    // The body this wheel belongs to (after the world has seen it), or nullptr.
    Rigidbody* attachedRigidbody() const { return attached_; }

    // Component hooks: joining and leaving the body.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class detail::VehicleAction;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    int index_ = -1;  // in the body's vehicle
    float suspensionDistance_ = 0.3f;
    float radius_ = 0.35f;
    std::uint64_t seenVersion_ = ~std::uint64_t{0};

    bool grounded_ = false;
    glm::vec3 contactPoint_{0.0f};
    glm::vec3 contactNormal_{0.0f, 1.0f, 0.0f};
    float suspensionLength_ = 0.3f;
    float skid_ = 1.0f;
    float rotation_ = 0.0f;
    float rpm_ = 0.0f;
    glm::vec3 hardPoint_{0.0f};  // world, top of the suspension
    glm::vec3 down_{0.0f, -1.0f, 0.0f};
    glm::quat bodyRotation_{1, 0, 0, 0};
};

}  // namespace engine
