// PhysicsWorld's building of Bullet objects: which body each collider and wheel belongs to, the
// bodies' compound shapes and inertia, their vehicles and the standalone colliders.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SideBySide.h"
#include "engine/physics/GameDynamicsWorld.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The builders work on Bullet objects throughout: the physics-internal helpers by their plain names.
using namespace detail;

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

// Mass share, inertia and offset of each child, summed about the center of mass (the body's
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

}  // namespace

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
    rb.wheelsDirty_ = true;  // connection points are relative to the center of mass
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

void PhysicsWorld::makeFirstShapesSideBySide() {
    // Only first shapes: a collider that has none yet has nothing in the world that reads what its
    // makeShape replaces (a mesh's vertex arrays), so the makers may run while the world stands.
    struct Pending {
        Collider* collider;
        glm::vec3 scale;
        std::size_t work;
    };
    std::vector<Pending> pending;
    for (Collider* c : colliders_) {
        const std::size_t work = c->shapeWork();
        if (work > 0 && c->compoundOwner_ == nullptr && (c->shapeDirty_ || !c->inWorld_) && !c->shape_ &&
            !c->shapeAhead_) {
            pending.push_back({c, absScale(c->object()), work});
        }
    }
    if (pending.size() < 2 || shapeThreads_ == 1) {
        return;
    }
    // The largest first, so that no thread starts the longest piece last. The world still takes
    // each shape in the colliders' order (rebuildStandalone); only the making overlaps.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.work > b.work; });
    runSideBySide(
        pending.size(),
        [&pending](std::size_t i) { pending[i].collider->shapeAhead_ = pending[i].collider->makeShape(pending[i].scale); },
        shapeThreads_);
}

void PhysicsWorld::rebuildStandalone(Collider& c) {
    removeStandalone(c);
    const glm::vec3 scale = absScale(c.object());
    c.shape_.reset();
    c.shape_ = c.shapeAhead_ ? std::move(c.shapeAhead_) : c.makeShape(scale);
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

}  // namespace engine
