// Rigidbody: makes an object a moving body of the physics world, driven by forces and collisions.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
class WheelCollider;
namespace detail {
class VehicleAction;
}

// Rotation locks. FreezeRotationX locks turning about the body's own X axis (a car's pitch);
// FreezeRotation locks all three. Positions are always free.
enum class RigidbodyConstraints { None, FreezeRotationX, FreezeRotation };

// How addForce reads its vector.
enum class ForceMode {
    Force,           // N, acts over the whole next physics step (0.02 s)
    Acceleration,    // m/s², like Force but without the mass
    Impulse,         // N·s, changes the velocity at once
    VelocityChange,  // m/s, changes the velocity at once, without the mass
};

// The body's pose is its object's transform. After each physics step the body writes its pose
// back; setting the transform from game code (a teleport) moves the body there before the next
// step and clears its velocity. Velocity set after the teleport is kept.
class Rigidbody : public Component {
public:
    Rigidbody();
    explicit Rigidbody(float mass);
    ~Rigidbody() override;

    // kg, > 0.
    float mass() const { return mass_; }
    void setMass(float mass);

    // World velocity of the center of mass, m/s.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // World angular velocity, rad/s.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    // Velocity of a world point moving with the body, m/s.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    // A kinematic body follows its transform every step and pushes dynamic bodies; forces do nothing.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);

    // Linear and angular damping, the fraction of velocity lost per second, 0..1.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);

    // Center of mass in the object's local space, m. Below the chassis box it keeps a car upright.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& centerOfMass);
    glm::vec3 worldCenterOfMass() const;
    // Principal moments of inertia about the center of mass, kg·m²; zero (the default) means
    // computed from the colliders.
    glm::vec3 inertiaTensor() const { return inertia_; }
    void setInertiaTensor(const glm::vec3& inertia);

    // Sweeps the body against static geometry when it moves far in one step (fast cars).
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool continuous);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point; adds the torque about the center of mass.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // World torque, N·m (or N·m·s for Impulse).
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Zeroes both velocities and drops the forces gathered for the next step.
    void stop();
    // Moves body and object to a world pose now and stops it.
    void teleport(const glm::vec3& position, const glm::quat& rotation);

    bool isSleeping() const;
    void wakeUp();

    // Component hooks: joining and leaving the world.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The colliders and wheels the world found on this body (after its first step).
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }

private:
    friend class PhysicsWorld;
    friend class WheelCollider;
    friend class detail::VehicleAction;

    void syncPending();  // applies a teleport game code made since the last step
    void refreshBodyProperties();

    PhysicsWorld* world_ = nullptr;
    float mass_ = 1.0f;
    glm::vec3 velocity_{0.0f};  // kept while the body is not in the world
    glm::vec3 angularVelocity_{0.0f};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertia_{0.0f};
    bool continuous_ = false;

    // Bullet state, kept by the world.
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<detail::VehicleAction> vehicle_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    glm::vec3 force_{0.0f};  // gathered for the next step, world
    glm::vec3 torque_{0.0f};
    glm::vec3 velocityBefore_{0.0f};  // at the start of the current substep, for impact speeds
    glm::vec3 kinematicFromPos_{0.0f}, kinematicToPos_{0.0f};
    glm::quat kinematicFromRot_{1, 0, 0, 0}, kinematicToRot_{1, 0, 0, 0};
    std::uint64_t seenVersion_ = ~std::uint64_t{0};
    bool shapeDirty_ = true;
    bool wheelsDirty_ = true;
    bool inWorld_ = false;
};

}  // namespace engine
