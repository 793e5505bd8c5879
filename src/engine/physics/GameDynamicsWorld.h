// GameDynamicsWorld: Bullet's dynamics world with the game's vehicle timing and pitch lock.
#pragma once

#include "engine/physics/PhysicsInternal.h"

#include <vector>

namespace engine::detail {

// Bullet's world with two changes for cars.
// Vehicles act at the start of each substep, not after it: their suspension and tyre impulses are
// then integrated and solved with gravity in the same substep, so a car at rest reads a velocity
// of 0 (not one substep of gravity) and the contact solver sees what the wheels did.
// Bullet's rotation lock is in world axes; the game locks a car's own pitch axis, so the world
// removes that part of the angular velocity itself.
class GameDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addVehicleAction(btActionInterface* action) { vehicles_.push_back(action); }
    void removeVehicleAction(btActionInterface* action) { std::erase(vehicles_, action); }

protected:
    void internalSingleStepSimulation(btScalar timeStep) override {
        for (btActionInterface* v : vehicles_) {
            v->updateAction(this, timeStep);
        }
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    }

    // Before the velocities grow: a pitch rate that lived even briefly would leak into roll
    // through the gyroscopic term.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if ((body->getUserIndex2() & kLockRotationX) != 0) {
                const btVector3 axis = lockedAxis(*body);
                body->applyTorque(-axis * axis.dot(body->getTotalTorque()));
                removeAxisRate(*body, axis);
            }
        }
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    }
    // After the solver, right before the poses move.
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if ((body->getUserIndex2() & kLockRotationX) != 0) {
                removeAxisRate(*body, lockedAxis(*body));
            }
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

private:
    std::vector<btActionInterface*> vehicles_;

    static btVector3 lockedAxis(const btRigidBody& body) { return body.getWorldTransform().getBasis().getColumn(0); }
    static void removeAxisRate(btRigidBody& body, const btVector3& axis) {
        const btVector3 w = body.getAngularVelocity();
        body.setAngularVelocity(w - axis * axis.dot(w));
    }
};

}  // namespace engine::detail
