/*
 * Puts an object into Bullet as a rigid body and passes game code's settings, velocities and
 * forces on to it. While the body is in the world, Bullet holds the live velocities; otherwise the
 * stored members answer, so the accessors branch on that. Setters either patch the live body
 * through refreshBodyProperties or report the change to the world, while continuous forces are
 * summed in force_ and torque_. syncPending carries a transform set by game code into Bullet and
 * has to run before a new velocity is written, because it brings the body to rest.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using detail::toBt;
using detail::toGlm;

Rigidbody::Rigidbody() = default;

// The floor of 1e-4 kg keeps the divisions by mass_ in addForce and addForceAtPosition finite; a
// mass of 0 or below becomes 1e-4.
Rigidbody::Rigidbody(float mass) : mass_(std::max(mass, 1e-4f)) {}

Rigidbody::~Rigidbody() {
    // world_ is null for a body that never joined a world, and then there is nothing to leave.
    if (world_ != nullptr) {
        world_->removeRigidbody(*this);
    }
}

void Rigidbody::onEnable() { scene().system<PhysicsWorld>().addRigidbody(*this); }

void Rigidbody::onDisable() {
    if (world_ != nullptr) {
        world_->removeRigidbody(*this);
    }
}

void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::setMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    if (world_ != nullptr) {
        world_->rigidbodyChanged(*this);
    }
}

glm::vec3 Rigidbody::velocity() const {
    return body_ && inWorld_ ? toGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    syncPending();
    velocity_ = velocity;
    // A kinematic body, or one outside the world, only has the value stored. The activate call
    // matters because Bullet does not integrate a sleeping body, so the velocity would have no
    // effect until something else woke it.
    if (body_ && inWorld_ && !kinematic_) {
        body_->setLinearVelocity(toBt(velocity));
        body_->activate();
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ && inWorld_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& angularVelocity) {
    syncPending();
    glm::vec3 w = angularVelocity;
    // With all rotation locked the request is replaced by zero, so the stored value cannot bring
    // spin back later.
    if (constraints_ == RigidbodyConstraints::FreezeRotation) {
        w = glm::vec3(0.0f);
    }
    angularVelocity_ = w;
    if (body_ && inWorld_ && !kinematic_) {
        body_->setAngularVelocity(toBt(w));
        body_->activate();
    }
}

// Adds the spin's share, w x r, to the center's velocity. With w = (0, 2, 0) and a point 3 m along
// +X from the center, that share is (0, 0, -6) m/s.
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its center of mass, so the live pose gives the answer
    // directly; otherwise it is worked out from the object's pose and the local offset.
    if (body_ && inWorld_) {
        return toGlm(body_->getCenterOfMassPosition());
    }
    return toGlm(detail::poseOf(object(), centerOfMass_).getOrigin());
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    refreshBodyProperties();
}

void Rigidbody::setKinematic(bool kinematic) {
    // An unchanged value stops here, so the world is not told of a change that did not happen.
    if (kinematic_ == kinematic) {
        return;
    }
    kinematic_ = kinematic;
    if (world_ != nullptr) {
        world_->rigidbodyChanged(*this);
    }
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    refreshBodyProperties();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::clamp(drag, 0.0f, 1.0f);
    refreshBodyProperties();
}

void Rigidbody::setAngularDrag(float angularDrag) {
    angularDrag_ = std::clamp(angularDrag, 0.0f, 1.0f);
    refreshBodyProperties();
}

void Rigidbody::setCenterOfMass(const glm::vec3& centerOfMass) {
    centerOfMass_ = centerOfMass;
    if (world_ != nullptr) {
        world_->rigidbodyChanged(*this);
    }
}

void Rigidbody::setInertiaTensor(const glm::vec3& inertia) {
    // Negative components become 0, the value that asks for a moment computed from the colliders.
    inertia_ = glm::max(inertia, glm::vec3(0.0f));
    if (world_ != nullptr) {
        world_->rigidbodyChanged(*this);
    }
}

void Rigidbody::setContinuousCollision(bool continuous) {
    continuous_ = continuous;
    refreshBodyProperties();
}

// Pushes the stored settings into the live body. It can be called repeatedly, as each setting is
// written whole; outside the world it does nothing and the stored values wait.
void Rigidbody::refreshBodyProperties() {
    if (!body_ || !inWorld_) {
        return;
    }
    btRigidBody& b = *body_;
    b.setDamping(drag_, angularDrag_);
    if (kinematic_) {
        return;
    }
    if (useGravity_) {
        // The flag decides whether Bullet's world may hand its own gravity to this body. Zeroing
        // the body's gravity alone would not last, because a later setGravity on the world would
        // overwrite it.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world_->bulletWorld().getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // Only the X lock bit is cleared, so other bits kept in this index survive.
    int locks = b.getUserIndex2() & ~detail::kLockRotationX;
    switch (constraints_) {
        case RigidbodyConstraints::None:
            b.setAngularFactor(1.0f);
            break;
        case RigidbodyConstraints::FreezeRotationX: {
            b.setAngularFactor(1.0f);
            // Bullet's angular factor works along world axes and cannot express a lock about the
            // body's own X axis, so the lock is recorded as a bit.
            locks |= detail::kLockRotationX;
            const btVector3 axis = b.getWorldTransform().getBasis().getColumn(0);
            const btVector3 w = b.getAngularVelocity();
            // Removes the part of the spin that lies along the axis: with axis (1, 0, 0), a spin
            // of (3, 2, 0) becomes (0, 2, 0).
            b.setAngularVelocity(w - axis * axis.dot(w));
            break;
        }
        case RigidbodyConstraints::FreezeRotation:
            b.setAngularFactor(0.0f);
            b.setAngularVelocity(btVector3(0, 0, 0));
            break;
    }
    b.setUserIndex2(locks);
    if (continuous_ && compound_ && compound_->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        compound_->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        // Half the thinnest side of the compound's box. A 2 x 1 x 4 m compound gives r = 0.5,
        // hence a motion threshold of 0.25 m and a swept sphere of 0.4 m radius.
        const btScalar r = 0.5f * std::min({e.x(), e.y(), e.z()});
        // Sweep once the body moves more than half its thinnest size in a substep.
        b.setCcdMotionThreshold(r * 0.5f);
        b.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A zero threshold switches Bullet's sweep off for this body.
        b.setCcdMotionThreshold(0.0f);
        b.setCcdSweptSphereRadius(0.0f);
    }
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            // An impulse acts at once as a velocity change of force / mass: 300 N·s on 1500 kg
            // adds 0.2 m/s.
            setVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (kinematic_) {
        return;
    }
    const glm::vec3 arm = worldPoint - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            const glm::vec3 f = mode == ForceMode::Force ? force : force * mass_;
            force_ += f;
            // The same force also turns the body by arm x f; a force through the center of mass
            // gives a zero torque.
            torque_ += glm::cross(arm, f);
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // Both modes are brought to N·s, because applyImpulse divides by the mass itself.
            const glm::vec3 j = mode == ForceMode::Impulse ? force : force * mass_;
            syncPending();
            if (body_ && inWorld_) {
                body_->applyImpulse(toBt(j), toBt(arm));
                body_->activate();
            } else {
                velocity_ += j / mass_;
            }
            break;
        }
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange:
        case ForceMode::Impulse:
            if (body_ && inWorld_) {
                syncPending();
                // Without the mass, the torque is scaled by the inertia about each axis.
                const btVector3 t = toBt(torque);
                // Turns Bullet's inverse moments back into moments. An inverse of 0 means the axis
                // cannot turn, and it maps to 0 to avoid dividing by zero.
                const btVector3 inertiaLocal(
                    body_->getInvInertiaDiagLocal().x() > 0 ? 1.0f / body_->getInvInertiaDiagLocal().x() : 0.0f,
                    body_->getInvInertiaDiagLocal().y() > 0 ? 1.0f / body_->getInvInertiaDiagLocal().y() : 0.0f,
                    body_->getInvInertiaDiagLocal().z() > 0 ? 1.0f / body_->getInvInertiaDiagLocal().z() : 0.0f);
                const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
                // The moments belong to the body's axes, so the vector is turned into them,
                // scaled, and turned back. With moments (100, 200, 300) and no rotation, (0, 1, 0)
                // becomes (0, 200, 0), which as an impulse adds 1 rad/s about Y.
                const btVector3 scaled = basis * (inertiaLocal * (basis.transpose() * t));
                if (mode == ForceMode::Acceleration) {
                    torque_ += toGlm(scaled);
                } else {
                    body_->applyTorqueImpulse(mode == ForceMode::Impulse ? t : scaled);
                    body_->activate();
                }
            }
            break;
    }
}

// Clears the stored and the live velocities alike, since the getters read one or the other
// depending on whether the body is in the world.
void Rigidbody::stop() {
    force_ = glm::vec3(0.0f);
    torque_ = glm::vec3(0.0f);
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    if (body_ && inWorld_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
    }
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    // The transform comes first because syncPending takes the new pose from the object; stop then
    // also clears the stored velocities, which syncPending leaves alone.
    transform().setPosition(position);
    transform().setRotation(rotation);
    syncPending();
    stop();
}

// A body that Bullet merely wants to deactivate still counts as awake.
bool Rigidbody::isSleeping() const { return body_ && inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
    if (body_ && inWorld_) {
        body_->activate(true);
    }
}

void Rigidbody::syncPending() {
    if (!body_ || !inWorld_ || kinematic_) {
        return;
    }
    // Comparing versions keeps the usual call cheap: when the object has not moved, the body and
    // its forces stay untouched.
    const std::uint64_t v = detail::chainVersion(object());
    if (v == seenVersion_) {
        return;
    }
    seenVersion_ = v;
    // Game code moved the object: the body jumps there and starts from rest.
    const btTransform pose = detail::poseOf(object(), centerOfMass_);
    body_->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; left at the old place, it would make the jump
    // look like motion.
    body_->setInterpolationWorldTransform(pose);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    body_->activate(true);
    force_ = glm::vec3(0.0f);
    torque_ = glm::vec3(0.0f);
    // The broadphase still holds the box of the old place, so it is refreshed now for queries made
    // before the next step.
    world_->bulletWorld().updateSingleAabb(body_.get());
    if (vehicle_) {
        // Suspension and wheel spin from the old place are dropped. The wheel transforms are
        // derived from the chassis, so this has to follow setWorldTransform.
        vehicle_->resetSuspension();
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            vehicle_->getWheelInfo(i).m_deltaRotation = 0;
            vehicle_->updateWheelTransform(i, false);
        }
    }
}

}  // namespace engine
