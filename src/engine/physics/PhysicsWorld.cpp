#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

using detail::chainVersion;
using detail::poseOf;
using detail::toBt;
using detail::toGlm;

// Collision groups: who may meet whom in the broadphase. Static geometry never pairs with static
// geometry or kinematic bodies, so 300 trigger volumes along a track cost nothing until a car
// comes by.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupStaticTrigger = 8;
constexpr int kGroupBodyTrigger = 16;  // a trigger or mesh riding on a body
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
constexpr int kMaskBodyTrigger = kMaskDynamic;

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
            if ((body->getUserIndex2() & detail::kLockRotationX) != 0) {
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
            if ((body->getUserIndex2() & detail::kLockRotationX) != 0) {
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

// Smooths contacts against the inner edges of triangle meshes, so a box sliding over a seam of
// the road is not kicked up by the neighbouring triangle's edge.
bool adjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int /*partId0*/, int /*index0*/,
                         const btCollisionObjectWrapper* colObj1Wrap, int partId1, int index1) {
    btAdjustInternalEdgeContacts(cp, colObj1Wrap, colObj0Wrap, partId1, index1);
    return true;
}

// Mass share, inertia and offset of each child, summed about the centre of mass (the body's
// origin) with the parallel axis rule. Bullet's compound inertia is the bounding box's, which
// knows nothing of a raised chassis box.
btVector3 compoundInertia(const btCompoundShape& compound, btScalar mass) {
    const int n = compound.getNumChildShapes();
    if (n == 0) {
        const btScalar r = 0.5f;
        const btScalar i = 0.4f * mass * r * r;
        return btVector3(i, i, i);
    }
    std::vector<btScalar> volumes(static_cast<std::size_t>(n));
    btScalar total = 0;
    for (int k = 0; k < n; ++k) {
        const btCollisionShape* shape = compound.getChildShape(k);
        btScalar v = 0;
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            v = 4.18879f * r * r * r;
        } else {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            v = e.x() * e.y() * e.z();
        }
        volumes[static_cast<std::size_t>(k)] = std::max<btScalar>(v, 1e-6f);
        total += volumes[static_cast<std::size_t>(k)];
    }
    btVector3 inertia(0, 0, 0);
    for (int k = 0; k < n; ++k) {
        const btScalar m = mass * volumes[static_cast<std::size_t>(k)] / total;
        btVector3 local;
        compound.getChildShape(k)->calculateLocalInertia(m, local);
        const btTransform& t = compound.getChildTransform(k);
        const btMatrix3x3& r = t.getBasis();
        // Diagonal of R diag(local) R^T: the child's moments in the body's axes.
        for (int a = 0; a < 3; ++a) {
            btScalar s = 0;
            for (int b = 0; b < 3; ++b) {
                s += r[a][b] * r[a][b] * local[b];
            }
            inertia[a] += s;
        }
        const btVector3& d = t.getOrigin();
        inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
}

glm::vec3 absScale(const Object& object) { return glm::abs(object.transform().lossyScale()); }

bool sameScale(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f))); }

// The first switched-on body on the object or above it.
Rigidbody* findBody(const Object& object) {
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        for (Rigidbody* rb : o->getAll<Rigidbody>()) {
            if (rb->isActiveAndEnabled()) {
                return rb;
            }
        }
    }
    return nullptr;
}

// The pose the body has when its object has the pose of its transform.
btTransform bodyPoseOf(const Rigidbody& rb) { return poseOf(rb.object(), rb.centerOfMass()); }

template <typename Hook>
void callEnabled(Object& object, Hook&& hook) {
    // Hooks may add components; the ones added now wait for the next event.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->isActiveAndEnabled()) {
            hook(*c);
        }
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& /*scene*/) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<GameDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static geometry is asleep and is refreshed by hand when it moves.
    world_->setForceUpdateAllAabbs(false);
    // Bullet keeps this hook in a global; scenes may be built off the main thread, so set it once.
    static std::once_flag edgeHook;
    std::call_once(edgeHook, [] { gContactAddedCallback = &adjustInternalEdges; });
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes end their objects first, so this is only a safety net for a world dropped early.
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
        if (rb->vehicle_) {
            static_cast<GameDynamicsWorld&>(*world_).removeVehicleAction(rb->vehicle_.get());
            rb->vehicle_.reset();
        }
        if (rb->inWorld_) {
            world_->removeRigidBody(rb->body_.get());
        }
        rb->inWorld_ = false;
        rb->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->inWorld_ && c->standalone_) {
            world_->removeCollisionObject(c->standalone_.get());
        }
        c->inWorld_ = false;
        c->world_ = nullptr;
    }
    for (WheelCollider* w : wheels_) {
        w->world_ = nullptr;
    }
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(world_->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    world_->setGravity(toBt(gravity));
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ && !rb->useGravity_) {
            rb->body_->setGravity(btVector3(0, 0, 0));
        }
    }
}

void PhysicsWorld::setSubsteps(int substeps) { substeps_ = std::clamp(substeps, 1, 8); }

int PhysicsWorld::objectCount() const { return world_->getNumCollisionObjects(); }

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) {
        return;
    }
    collider.world_ = this;
    collider.shapeDirty_ = true;
    colliders_.push_back(&collider);
    attachmentsDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) {
        return;
    }
    endPairsOf(&collider, nullptr);
    if (Rigidbody* owner = collider.compoundOwner_) {
        // The compound must not keep a shape that may die before the next rebuild.
        if (owner->compound_ && collider.shape_) {
            owner->compound_->removeChildShape(collider.shape_.get());
        }
        std::erase(owner->colliders_, &collider);
        owner->shapeDirty_ = true;
        collider.compoundOwner_ = nullptr;
    }
    removeStandalone(collider);
    colliders_.erase(it);
    collider.world_ = nullptr;
    collider.attached_ = nullptr;
}

void PhysicsWorld::addRigidbody(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) {
        return;
    }
    body.world_ = this;
    body.shapeDirty_ = true;
    body.wheelsDirty_ = true;
    bodies_.push_back(&body);
    attachmentsDirty_ = true;
}

void PhysicsWorld::removeRigidbody(Rigidbody& body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), &body);
    if (it == bodies_.end()) {
        return;
    }
    endPairsOf(nullptr, &body);
    if (body.vehicle_) {
        static_cast<GameDynamicsWorld&>(*world_).removeVehicleAction(body.vehicle_.get());
        body.vehicle_.reset();
    }
    for (WheelCollider* w : body.wheels_) {
        w->attached_ = nullptr;
        w->index_ = -1;
        w->grounded_ = false;
    }
    removeBodyFromWorld(body);
    for (Collider* c : body.colliders_) {
        c->compoundOwner_ = nullptr;
        c->attached_ = nullptr;
        c->shapeDirty_ = true;
    }
    // Triggers and meshes that rode on it become static until the attachments are resolved.
    for (Collider* c : colliders_) {
        if (c->attached_ == &body) {
            c->attached_ = nullptr;
            c->shapeDirty_ = true;
        }
    }
    body.colliders_.clear();
    body.wheels_.clear();
    body.body_.reset();
    body.compound_.reset();
    body.velocity_ = glm::vec3(0.0f);
    body.angularVelocity_ = glm::vec3(0.0f);
    body.force_ = glm::vec3(0.0f);
    body.torque_ = glm::vec3(0.0f);
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
    body.world_ = nullptr;
    attachmentsDirty_ = true;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) {
        return;
    }
    wheel.world_ = this;
    wheels_.push_back(&wheel);
    attachmentsDirty_ = true;
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    auto it = std::find(wheels_.begin(), wheels_.end(), &wheel);
    if (it == wheels_.end()) {
        return;
    }
    if (Rigidbody* rb = wheel.attached_) {
        std::erase(rb->wheels_, &wheel);
        rb->wheelsDirty_ = true;
        if (rb->vehicle_) {
            // The vehicle must not read a wheel that may die before the next rebuild.
            std::replace(rb->vehicle_->wheels.begin(), rb->vehicle_->wheels.end(), &wheel, static_cast<WheelCollider*>(nullptr));
        }
    }
    wheels_.erase(it);
    wheel.world_ = nullptr;
    wheel.attached_ = nullptr;
    wheel.index_ = -1;
    wheel.grounded_ = false;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    collider.shapeDirty_ = true;
    if (collider.compoundOwner_ != nullptr) {
        collider.compoundOwner_->shapeDirty_ = true;
    }
    attachmentsDirty_ = true;  // a trigger flag change moves it in or out of its body's compound
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& body) { body.shapeDirty_ = true; }

// ---- building Bullet objects ----------------------------------------------------------------

void PhysicsWorld::resolveAttachments() {
    attachmentsDirty_ = false;
    for (Collider* c : colliders_) {
        Rigidbody* rb = findBody(c->object());
        if (rb != nullptr && rb->world_ != this) {
            rb = nullptr;
        }
        const bool inCompound = rb != nullptr && !c->trigger_ && !c->isConcave();
        Rigidbody* owner = inCompound ? rb : nullptr;
        if (c->isConcave() && rb != nullptr && !rb->kinematic_ && c->attached_ != rb) {
            Log::warn("physics", "mesh collider on '{}' cannot move with a dynamic body; it stays static",
                      c->object().path());
        }
        if (owner != c->compoundOwner_) {
            if (Rigidbody* old = c->compoundOwner_) {
                if (old->compound_ && c->shape_) {
                    old->compound_->removeChildShape(c->shape_.get());
                }
                std::erase(old->colliders_, c);
                old->shapeDirty_ = true;
            }
            if (owner != nullptr) {
                removeStandalone(*c);
                owner->colliders_.push_back(c);
                std::sort(owner->colliders_.begin(), owner->colliders_.end(),
                          [](const Collider* x, const Collider* y) { return x->creationIndex() < y->creationIndex(); });
                owner->shapeDirty_ = true;
            }
            c->compoundOwner_ = owner;
        }
        if (c->attached_ != rb) {
            c->attached_ = rb;
            if (owner == nullptr) {
                c->shapeDirty_ = true;  // joins again with the group of a riding or a static shape
            }
        }
    }
    for (WheelCollider* w : wheels_) {
        Rigidbody* rb = findBody(w->object());
        if (rb != nullptr && rb->world_ != this) {
            rb = nullptr;
        }
        if (rb == w->attached_) {
            continue;
        }
        if (Rigidbody* old = w->attached_) {
            std::erase(old->wheels_, w);
            old->wheelsDirty_ = true;
            if (old->vehicle_) {
                std::replace(old->vehicle_->wheels.begin(), old->vehicle_->wheels.end(), w, static_cast<WheelCollider*>(nullptr));
            }
        }
        w->attached_ = rb;
        w->index_ = -1;
        if (rb != nullptr) {
            rb->wheels_.push_back(w);
            std::sort(rb->wheels_.begin(), rb->wheels_.end(),
                      [](const WheelCollider* x, const WheelCollider* y) { return x->creationIndex() < y->creationIndex(); });
            rb->wheelsDirty_ = true;
        } else {
            Log::warn("physics", "wheel collider on '{}' has no rigid body above it", w->object().path());
        }
    }
}

void PhysicsWorld::removeBodyFromWorld(Rigidbody& rb) {
    if (rb.inWorld_ && rb.body_) {
        world_->removeRigidBody(rb.body_.get());
    }
    rb.inWorld_ = false;
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    const bool existed = rb.body_ != nullptr;
    if (existed) {
        linear = rb.body_->getLinearVelocity();
        angular = rb.body_->getAngularVelocity();
    } else {
        linear = toBt(rb.velocity_);
        angular = toBt(rb.angularVelocity_);
    }
    removeBodyFromWorld(rb);

    const btTransform bodyPose = existed && !rb.kinematic_ ? rb.body_->getWorldTransform() : bodyPoseOf(rb);
    const btTransform objectWorld = bodyPoseOf(rb);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.colliders_.size()));
    for (Collider* c : rb.colliders_) {
        const glm::vec3 scale = absScale(c->object());
        if (c->shapeDirty_ || !c->shape_ || !sameScale(scale, c->builtScale_)) {
            c->shape_.reset();
            c->shape_ = c->makeShape(scale);
            c->builtScale_ = scale;
            c->shapeDirty_ = false;
        }
        if (!c->shape_) {
            continue;
        }
        c->shape_->setUserPointer(c);
        // The child sits where its object is relative to the body's object, wherever the body is.
        const btTransform childWorld = poseOf(c->object(), c->center_);
        compound->addChildShape(objectWorld.inverse() * childWorld, c->shape_.get());
        c->seenVersion_ = chainVersion(c->object(), &rb.object());
    }

    const btScalar mass = rb.kinematic_ ? 0.0f : std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!rb.kinematic_) {
        if (glm::all(glm::greaterThan(rb.inertia_, glm::vec3(0.0f)))) {
            inertia = toBt(rb.inertia_);
        } else {
            inertia = compoundInertia(*compound, mass);
        }
    }
    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_friction = 0.6f;
        info.m_restitution = 0.1f;
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(detail::kProxyBody);
        rb.body_->setWorldTransform(bodyPose);
        rb.body_->setInterpolationWorldTransform(bodyPose);
    } else {
        rb.body_->setCollisionShape(compound.get());
        rb.body_->setMassProps(mass, inertia);
        if (rb.kinematic_) {
            rb.body_->setWorldTransform(bodyPose);
        }
    }
    rb.compound_ = std::move(compound);
    int flags = rb.body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rb.body_->setCollisionFlags(flags);
    rb.body_->updateInertiaTensor();

    int group = rb.kinematic_ ? kGroupKinematic : kGroupDynamic;
    int mask = rb.kinematic_ ? kMaskKinematic : kMaskDynamic;
    if (rb.compound_->getNumChildShapes() == 0) {
        group = 0;
        mask = 0;
    }
    world_->addRigidBody(rb.body_.get(), group, mask);
    rb.inWorld_ = true;
    rb.refreshBodyProperties();
    if (rb.kinematic_) {
        rb.body_->setActivationState(DISABLE_DEACTIVATION);
        rb.kinematicFromPos_ = rb.kinematicToPos_ = toGlm(bodyPose.getOrigin());
        rb.kinematicFromRot_ = rb.kinematicToRot_ = toGlm(bodyPose.getRotation());
    } else {
        rb.body_->setLinearVelocity(linear);
        rb.body_->setAngularVelocity(angular);
        rb.body_->activate(true);
    }
    world_->updateSingleAabb(rb.body_.get());
    rb.seenVersion_ = chainVersion(rb.object());
    rb.shapeDirty_ = false;
    rb.wheelsDirty_ = true;  // connection points are relative to the centre of mass
}

void PhysicsWorld::rebuildVehicle(Rigidbody& rb) {
    rb.wheelsDirty_ = false;
    if (rb.vehicle_) {
        static_cast<GameDynamicsWorld&>(*world_).removeVehicleAction(rb.vehicle_.get());
        rb.vehicle_.reset();
    }
    for (WheelCollider* w : rb.wheels_) {
        w->index_ = -1;
    }
    if (rb.wheels_.empty() || !rb.body_ || rb.kinematic_) {
        return;
    }
    btRaycastVehicle::btVehicleTuning tuning;
    auto raycaster = std::make_unique<detail::VehicleRaycaster>(*world_, *rb.body_, rb);
    rb.vehicle_ = std::make_unique<detail::VehicleAction>(std::move(raycaster), *rb.body_, tuning);
    rb.vehicle_->setCoordinateSystem(0, 1, 2);
    const btTransform toBody = rb.body_->getWorldTransform().inverse();
    const btQuaternion bodyRotation = rb.body_->getWorldTransform().getRotation();
    for (std::size_t i = 0; i < rb.wheels_.size(); ++i) {
        WheelCollider* w = rb.wheels_[i];
        const Transform& t = w->object().transform();
        const btVector3 connection = toBody * toBt(t.position());
        const btQuaternion relative = bodyRotation.inverse() * toBt(t.rotation());
        const btVector3 down = quatRotate(relative, btVector3(0, -1, 0));
        // The axle points right, which makes Bullet's rolling direction our -Z forward.
        const btVector3 axle = quatRotate(relative, btVector3(1, 0, 0));
        rb.vehicle_->addWheel(connection, down, axle, w->suspensionDistance_, w->radius_, tuning, i < 2);
        rb.vehicle_->wheels.push_back(w);
        w->index_ = static_cast<int>(i);
        w->seenVersion_ = chainVersion(w->object(), &rb.object());
    }
    rb.body_->setActivationState(DISABLE_DEACTIVATION);
    static_cast<GameDynamicsWorld&>(*world_).addVehicleAction(rb.vehicle_.get());
}

void PhysicsWorld::removeStandalone(Collider& c) {
    if (c.inWorld_ && c.standalone_) {
        world_->removeCollisionObject(c.standalone_.get());
    }
    c.inWorld_ = false;
}

void PhysicsWorld::rebuildStandalone(Collider& c) {
    removeStandalone(c);
    const glm::vec3 scale = absScale(c.object());
    c.shape_.reset();
    c.shape_ = c.makeShape(scale);
    c.builtScale_ = scale;
    c.shapeDirty_ = false;
    if (!c.shape_) {
        return;
    }
    c.shape_->setUserPointer(&c);
    if (!c.standalone_) {
        c.standalone_ = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& o = *c.standalone_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(detail::kProxyCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (c.isConcave()) {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    o.setCollisionFlags(flags);
    o.setFriction(0.6f);
    o.setRestitution(0.1f);
    o.setWorldTransform(poseOf(c.object(), c.center_));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    const bool riding = c.attached_ != nullptr;
    int group = kGroupStatic;
    int mask = kMaskStatic;
    if (riding) {
        group = kGroupBodyTrigger;
        mask = kMaskBodyTrigger;
    } else if (c.trigger_) {
        group = kGroupStaticTrigger;
        mask = kMaskStaticTrigger;
    }
    world_->addCollisionObject(&o, group, mask);
    // A riding shape is moved every step and must stay awake for pairs with sleeping bodies;
    // static geometry sleeps and is refreshed by hand when game code moves it.
    o.forceActivationState(riding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->updateSingleAabb(&o);
    c.inWorld_ = true;
    c.seenVersion_ = chainVersion(c.object());
}

// ---- per step -------------------------------------------------------------------------------

void PhysicsWorld::followTransforms() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) {
            continue;
        }
        for (Collider* c : rb->colliders_) {
            if (&c->object() != &rb->object() && chainVersion(c->object(), &rb->object()) != c->seenVersion_) {
                rb->shapeDirty_ = true;
            }
        }
        for (WheelCollider* w : rb->wheels_) {
            if (chainVersion(w->object(), &rb->object()) != w->seenVersion_) {
                rb->wheelsDirty_ = true;
            }
        }
        const std::uint64_t v = chainVersion(rb->object());
        if (rb->kinematic_) {
            const btTransform& current = rb->body_->getWorldTransform();
            const btTransform target = bodyPoseOf(*rb);
            rb->kinematicFromPos_ = toGlm(current.getOrigin());
            rb->kinematicFromRot_ = toGlm(current.getRotation());
            rb->kinematicToPos_ = toGlm(target.getOrigin());
            rb->kinematicToRot_ = toGlm(target.getRotation());
        } else if (v != rb->seenVersion_) {
            rb->syncPending();
        }
        rb->seenVersion_ = v;
    }
    for (Collider* c : colliders_) {
        if (c->compoundOwner_ != nullptr || !c->inWorld_ || c->shapeDirty_) {
            continue;
        }
        if (c->attached_ != nullptr) {
            c->standalone_->setWorldTransform(poseOf(c->object(), c->center_));
            world_->updateSingleAabb(c->standalone_.get());
            continue;
        }
        const std::uint64_t v = chainVersion(c->object());
        if (v == c->seenVersion_) {
            continue;
        }
        c->seenVersion_ = v;
        if (!sameScale(absScale(c->object()), c->builtScale_)) {
            c->shapeDirty_ = true;
            continue;
        }
        c->standalone_->setWorldTransform(poseOf(c->object(), c->center_));
        world_->updateSingleAabb(c->standalone_.get());
    }
}

void PhysicsWorld::sync() {
    if (attachmentsDirty_) {
        resolveAttachments();
    }
    followTransforms();
    for (Rigidbody* rb : bodies_) {
        if (rb->shapeDirty_ || !rb->inWorld_) {
            rebuildBody(*rb);
        }
        if (rb->wheelsDirty_) {
            rebuildVehicle(*rb);
        }
    }
    for (Collider* c : colliders_) {
        if (c->compoundOwner_ == nullptr && (c->shapeDirty_ || !c->inWorld_)) {
            rebuildStandalone(*c);
        }
    }
}

void PhysicsWorld::pushForces() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) {
            continue;
        }
        rb->velocityBefore_ = toGlm(rb->body_->getLinearVelocity());
        if (rb->kinematic_) {
            continue;
        }
        if (rb->force_ != glm::vec3(0.0f) || rb->torque_ != glm::vec3(0.0f)) {
            rb->body_->applyCentralForce(toBt(rb->force_));
            rb->body_->applyTorque(toBt(rb->torque_));
            rb->body_->activate();
        }
    }
}

void PhysicsWorld::moveKinematics(float fraction) {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || !rb->kinematic_) {
            continue;
        }
        const glm::vec3 p = glm::mix(rb->kinematicFromPos_, rb->kinematicToPos_, fraction);
        const glm::quat r = glm::slerp(rb->kinematicFromRot_, rb->kinematicToRot_, fraction);
        rb->body_->setWorldTransform(toBt(p, r));
    }
}

void PhysicsWorld::fixedStep(Scene& /*scene*/, double dt) {
    sync();
    touched_.clear();
    const btScalar h = static_cast<btScalar>(dt / substeps_);
    for (int s = 0; s < substeps_; ++s) {
        moveKinematics(static_cast<float>(s + 1) / static_cast<float>(substeps_));
        pushForces();
        world_->stepSimulation(h, 0);
        gatherContacts();
    }
    for (Rigidbody* rb : bodies_) {
        rb->force_ = glm::vec3(0.0f);
        rb->torque_ = glm::vec3(0.0f);
    }
    ++stepCount_;
    writeBack();
    deliverEvents();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || rb->kinematic_) {
            continue;
        }
        if (rb->vehicle_) {
            rb->vehicle_->publish();
        }
        if (!rb->body_->isActive()) {
            continue;
        }
        const btTransform& t = rb->body_->getWorldTransform();
        const glm::quat r = toGlm(t.getRotation());
        const glm::vec3 p = toGlm(t.getOrigin()) - r * (rb->centerOfMass_ * rb->object().transform().lossyScale());
        rb->object().transform().setWorldPoseSilently(p, r);
    }
}

// ---- contacts and events ------------------------------------------------------------------

std::uint64_t PhysicsWorld::idOf(const btCollisionObject* object) {
    auto* c = static_cast<Component*>(object->getUserPointer());
    return c->creationIndex();
}

bool PhysicsWorld::hasBody(const btCollisionObject* object) {
    if (object->getUserIndex() == detail::kProxyBody) {
        return true;
    }
    return static_cast<Collider*>(object->getUserPointer())->attachedRigidbody() != nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == detail::kProxyCollider) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
    if (rb->compound_ && childIndex >= 0 && childIndex < rb->compound_->getNumChildShapes()) {
        if (auto* c = static_cast<Collider*>(rb->compound_->getChildShape(childIndex)->getUserPointer())) {
            return c;
        }
    }
    return rb->colliders_.empty() ? nullptr : rb->colliders_.front();
}

void PhysicsWorld::gatherContacts() {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0 || (!hasBody(o0) && !hasBody(o1))) {
            continue;
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = colliderOf(o0, first.m_index0);
        Collider* c1 = colliderOf(o1, first.m_index1);
        if (c0 == nullptr || c1 == nullptr) {
            continue;
        }
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        std::uint64_t id0 = idOf(o0);
        std::uint64_t id1 = idOf(o1);
        const bool swap = id1 < id0;
        if (swap) {
            std::swap(id0, id1);
            std::swap(c0, c1);
        }
        Touch& touch = touched_[PairKey{id0, id1, trigger}];
        if (touch.a == nullptr) {
            touch.a = c0;
            touch.b = c1;
            const Rigidbody* ra = c0->attachedRigidbody();
            const Rigidbody* rb = c1->attachedRigidbody();
            touch.relativeVelocity = (rb != nullptr ? rb->velocityBefore_ : glm::vec3(0.0f)) -
                                     (ra != nullptr ? ra->velocityBefore_ : glm::vec3(0.0f));
        }
        if (!trigger && touch.contacts.empty()) {
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Bullet's normal lies on body 1 and points at body 0.
                const glm::vec3 n = toGlm(p.m_normalWorldOnB);
                touch.contacts.push_back(
                    ContactPoint{toGlm(swap ? p.m_positionWorldOnB : p.m_positionWorldOnA), swap ? -n : n, p.getDistance()});
            }
        }
    }
}

void PhysicsWorld::endPairsOf(const Collider* collider, const Rigidbody* body) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const PairKey& key = it->first;
        bool ends = false;
        if (collider != nullptr) {
            ends = it->second.a == collider || it->second.b == collider || key.a == collider->creationIndex() ||
                   key.b == collider->creationIndex();
        }
        if (body != nullptr) {
            ends = ends || key.a == body->creationIndex() || key.b == body->creationIndex();
        }
        if (!ends) {
            ++it;
            continue;
        }
        if (key.trigger) {
            pendingExits_.push_back(Exit{it->second.a, it->second.b});
        }
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::deliverTrigger(int kind, Collider& self, Collider& other) {
    auto send = [&](Object& target) {
        callEnabled(target, [&](Component& c) {
            switch (kind) {
                case 0: c.onTriggerEnter(other); break;
                case 1: c.onTriggerStay(other); break;
                default: c.onTriggerExit(other); break;
            }
        });
    };
    send(self.object());
    if (Rigidbody* rb = self.attachedRigidbody(); rb != nullptr && &rb->object() != &self.object()) {
        send(rb->object());
    }
}

void PhysicsWorld::deliverCollision(Collider& self, Collider& /*other*/, const Collision& collision) {
    callEnabled(self.object(), [&](Component& c) { c.onCollisionEnter(collision); });
    if (Rigidbody* rb = self.attachedRigidbody(); rb != nullptr && &rb->object() != &self.object()) {
        callEnabled(rb->object(), [&](Component& c) { c.onCollisionEnter(collision); });
    }
}

void PhysicsWorld::flushExits() {
    // Exit handlers may switch off more colliders; their exits follow in the next round.
    for (int round = 0; round < 16 && !pendingExits_.empty(); ++round) {
        std::vector<Exit> exits;
        exits.swap(pendingExits_);
        for (const Exit& e : exits) {
            deliverTrigger(2, *e.a, *e.b);
            deliverTrigger(2, *e.b, *e.a);
        }
    }
}

void PhysicsWorld::deliverEvents() {
    flushExits();

    enum class Kind { Exit, Enter, Stay, Collide };
    struct Event {
        Kind kind;
        PairKey key;
        Collider* a;
        Collider* b;
        std::vector<ContactPoint> contacts;
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (touched_.find(it->first) == touched_.end()) {
            if (it->first.trigger) {
                events.push_back(Event{Kind::Exit, it->first, it->second.a, it->second.b, {}});
            }
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<Event> later;
    for (auto& [key, touch] : touched_) {
        if (touch.a->world_ != this || touch.b->world_ != this) {
            continue;  // switched off by an exit handler above
        }
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
            pairs_.emplace(key, Pair{touch.a, touch.b});
            events.push_back(Event{key.trigger ? Kind::Enter : Kind::Collide, key, touch.a, touch.b, std::move(touch.contacts),
                                   touch.relativeVelocity});
        } else {
            const Pair& pair = it->second;
            if (key.trigger) {
                later.push_back(Event{Kind::Stay, key, pair.a, pair.b, {}});
            }
        }
    }
    events.insert(events.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));

    for (const Event& e : events) {
        if (e.kind != Kind::Exit) {
            // An earlier handler may have switched one side off; its exit is owed instead.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end() || it->second.a != e.a || it->second.b != e.b || e.a->world_ != this ||
                e.b->world_ != this) {
                continue;
            }
        }
        switch (e.kind) {
            case Kind::Exit:
                deliverTrigger(2, *e.a, *e.b);
                deliverTrigger(2, *e.b, *e.a);
                break;
            case Kind::Enter:
                // Both sides hear an enter that began, even when the first one's handler ends
                // it at once: each side's exit then pairs with its enter.
                deliverTrigger(0, *e.a, *e.b);
                deliverTrigger(0, *e.b, *e.a);
                break;
            case Kind::Stay:
                deliverTrigger(1, *e.a, *e.b);
                if (e.b->world_ == this && pairs_.count(e.key) != 0) {
                    deliverTrigger(1, *e.b, *e.a);
                }
                break;
            case Kind::Collide: {
                Rigidbody* ra = e.a->attachedRigidbody();
                Rigidbody* rb = e.b->attachedRigidbody();
                Collision forA{e.b, e.a, rb, e.relativeVelocity, e.contacts};
                Collision forB{e.a, e.b, ra, -e.relativeVelocity, e.contacts};
                for (ContactPoint& p : forB.contacts) {
                    p.normal = -p.normal;
                }
                deliverCollision(*e.a, *e.b, forA);
                if (e.b->world_ == this) {
                    deliverCollision(*e.b, *e.a, forB);
                }
                break;
            }
        }
    }
    flushExits();
}

void PhysicsWorld::endFrame(Scene& /*scene*/) { flushExits(); }

void PhysicsWorld::objectDestroyed(Object& /*object*/) {
    // The object's colliders left the world in their onDisable; their exits go out while the
    // colliders still exist.
    flushExits();
}

// ---- queries --------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const RaycastFilter& filter) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    sync();
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * maxDistance);

    detail::RayQuery query;
    query.from = from;
    query.to = to;
    query.accept = [&filter](const btCollisionObject& o) {
        if (o.getUserIndex() == 0) {
            return false;
        }
        if (!filter.hitTriggers && !o.hasContactResponse()) {
            return false;
        }
        if (filter.ignore != nullptr) {
            if (o.getUserPointer() == filter.ignore) {
                return false;
            }
            if (o.getUserIndex() == detail::kProxyCollider &&
                static_cast<const Collider*>(o.getUserPointer())->attachedRigidbody() == filter.ignore) {
                return false;
            }
        }
        return true;
    };
    detail::castRay(*world_, query);
    if (query.object == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.point = toGlm(from.lerp(to, query.fraction));
    hit.normal = toGlm(query.normal);
    hit.distance = query.fraction * maxDistance;
    hit.collider = colliderOf(query.object, query.child);
    hit.rigidbody = hit.collider != nullptr ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
}

// ---- vehicles -------------------------------------------------------------------------------

namespace detail {

bool VehicleRaycaster::accepts(const btCollisionObject& o) const {
    if (&o == &self_ || o.getUserIndex() == 0 || !o.hasContactResponse() || !o.isStaticOrKinematicObject()) {
        return false;
    }
    return !(o.getUserIndex() == kProxyCollider &&
             static_cast<const Collider*>(o.getUserPointer())->attachedRigidbody() == &owner_);
}

void VehicleRaycaster::prepare(const btVector3& lo, const btVector3& hi) {
    objectsInBox(world_, lo, hi, candidates_);
    std::erase_if(candidates_, [this](const btCollisionObject* o) { return !accepts(*o); });
    prepared_ = true;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RayQuery query;
    query.from = from;
    query.to = to;
    if (prepared_) {
        for (const btCollisionObject* o : candidates_) {
            castRayAt(*o, query);
        }
    } else {
        query.accept = [this](const btCollisionObject& o) { return accepts(o); };
        detail::castRay(static_cast<btCollisionWorld&>(world_), query);
    }
    if (query.object == nullptr) {
        return nullptr;
    }
    result.m_hitPointInWorld = from.lerp(to, query.fraction);
    result.m_hitNormalInWorld = query.normal;
    result.m_distFraction = query.fraction;
    return const_cast<btCollisionObject*>(query.object);
}

VehicleAction::VehicleAction(std::unique_ptr<VehicleRaycaster> raycaster, btRigidBody& chassis, const btVehicleTuning& tuning)
    : btRaycastVehicle(tuning, &chassis, raycaster.get()), raycaster_(std::move(raycaster)) {}

void VehicleAction::updateAction(btCollisionWorld* /*world*/, btScalar step) {
    btRigidBody* chassis = getRigidBody();
    const btScalar mass = chassis->getInvMass() > 0 ? 1.0f / chassis->getInvMass() : 0.0f;
    const btScalar share = 1.0f / static_cast<btScalar>(std::max<std::size_t>(wheels.size(), 1));
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& info = m_wheelInfo[i];
        const WheelCollider* w = wheels[static_cast<std::size_t>(i)];
        if (w == nullptr) {
            info.m_engineForce = 0;
            info.m_brake = 0;
            continue;
        }
        info.m_suspensionRestLength1 = w->suspensionDistance_;
        info.m_maxSuspensionTravelCm = w->suspensionDistance_ * 100.0f;
        info.m_wheelsRadius = w->radius_;
        // Bullet scales these by the chassis mass; per wheel they give a spring of the wanted
        // frequency under its share of the weight.
        const btScalar omega = 6.2831853f * std::max(w->suspensionFrequency, 0.05f);
        info.m_suspensionStiffness = omega * omega * share;
        const btScalar damping = 2.0f * std::max(w->suspensionDamping, 0.0f) * omega * share;
        info.m_wheelsDampingCompression = damping;
        info.m_wheelsDampingRelaxation = damping;
        info.m_frictionSlip = std::max(w->grip, 0.0f);
        info.m_rollInfluence = std::clamp(w->rollInfluence, 0.0f, 1.0f);
        info.m_maxSuspensionForce = mass * 9.81f * 30.0f;
        info.m_engineForce = w->motorForce;
        // Bullet's brake is an impulse bound per step.
        info.m_brake = std::max(w->brakeForce, 0.0f) * step;
        info.m_steering = -w->steerAngle * 0.017453293f;
    }
    lastStep_ = step;
    // One box around all the wheel rays of this substep, from the pose they will be cast from.
    const btTransform& chassisPose = chassis->getCenterOfMassTransform();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        const btVector3 top = chassisPose * info.m_chassisConnectionPointCS;
        const btVector3 bottom =
            top + chassisPose.getBasis() * info.m_wheelDirectionCS * (info.m_suspensionRestLength1 + info.m_wheelsRadius);
        lo.setMin(top);
        lo.setMin(bottom);
        hi.setMax(top);
        hi.setMax(bottom);
    }
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    raycaster_->prepare(lo - margin, hi + margin);
    updateVehicle(step);
    raycaster_->finish();
}

void VehicleAction::publish() {
    const btTransform& body = getRigidBody()->getWorldTransform();
    for (int i = 0; i < getNumWheels(); ++i) {
        WheelCollider* w = wheels[static_cast<std::size_t>(i)];
        if (w == nullptr) {
            continue;
        }
        const btWheelInfo& info = m_wheelInfo[i];
        w->grounded_ = info.m_raycastInfo.m_isInContact;
        w->contactPoint_ = toGlm(info.m_raycastInfo.m_contactPointWS);
        w->contactNormal_ = toGlm(info.m_raycastInfo.m_contactNormalWS);
        w->suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
        w->skid_ = info.m_skidInfo;
        // Bullet turns wheels by its +Z axis; ours roll forward towards -Z.
        w->rotation_ = -info.m_rotation;
        w->rpm_ = lastStep_ > 0 ? -info.m_deltaRotation / lastStep_ * 60.0f / 6.2831853f : 0.0f;
        w->hardPoint_ = toGlm(info.m_raycastInfo.m_hardPointWS);
        w->down_ = toGlm(info.m_raycastInfo.m_wheelDirectionWS);
        w->bodyRotation_ = toGlm(body.getRotation());
    }
}

}  // namespace detail

}  // namespace engine
