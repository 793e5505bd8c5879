/*
 * Keeps a Bullet world in step with the scene's colliders, bodies and wheels, advances it and
 * answers ray and sphere queries. Adding a component stores its pointer and sets dirty flags; the
 * Bullet objects are built or moved later in sync(), which the fixed step and the queries run
 * first. A fixed step then goes through its substeps (kinematic poses, forces, Bullet step,
 * contacts), writes poses back to the transforms and delivers events last. Components are not
 * owned here, so removal has to cut the pointers in both directions.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/GameDynamicsWorld.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

using detail::absScale;
using detail::bodyPoseOf;
using detail::chainVersion;
using detail::GameDynamicsWorld;
using detail::poseOf;
using detail::sameScale;
using detail::toBt;
using detail::toGlm;

// Smooths contacts against the inner edges of triangle meshes, so a box sliding over a seam of
// the road is not kicked up by the neighbouring triangle's edge.
bool adjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int /*partId0*/, int /*index0*/,
                         const btCollisionObjectWrapper* colObj1Wrap, int partId1, int index1) {
    // Bullet's helper expects the mesh triangle's object first, while this hook takes it as object
    // 1, so the wrappers are swapped and object 1's part and triangle index go along.
    btAdjustInternalEdgeContacts(cp, colObj1Wrap, colObj0Wrap, partId1, index1);
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& /*scene*/) {
    // The world keeps raw pointers to the four pieces made before it. The members are declared in
    // this same order, so destruction runs in reverse and the world goes first.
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
        // The vehicle is unhooked from the world before it is destroyed, so the world is not left
        // with a dangling action.
        if (rb->vehicle_) {
            static_cast<GameDynamicsWorld&>(*world_).removeVehicleAction(rb->vehicle_.get());
            rb->vehicle_.reset();
        }
        if (rb->inWorld_) {
            world_->removeRigidBody(rb->body_.get());
        }
        // The component may outlive the world, so its flag and back pointer must not go on
        // claiming a registration.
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

// Bullet hands the new gravity to the bodies it holds, which would switch it on for those with
// useGravity_ off, so these are set back to zero afterwards.
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    world_->setGravity(toBt(gravity));
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ && !rb->useGravity_) {
            rb->body_->setGravity(btVector3(0, 0, 0));
        }
    }
}

// Clamping keeps the division by substeps_ in fixedStep valid: 0 becomes 1, and 20 becomes 8.
void PhysicsWorld::setSubsteps(int substeps) { substeps_ = std::clamp(substeps, 1, 8); }

int PhysicsWorld::objectCount() const { return world_->getNumCollisionObjects(); }

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    // Registering twice is a no-op. The list must hold a collider once, because removeCollider
    // erases a single entry.
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) {
        return;
    }
    collider.world_ = this;
    collider.shapeDirty_ = true;
    colliders_.push_back(&collider);
    attachmentsDirty_ = true;
}

// Cuts every link between the collider and its body at once instead of waiting for the next sync;
// a collider that is not registered is ignored.
void PhysicsWorld::removeCollider(Collider& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) {
        return;
    }
    // Pairs are ended first, while the collider still has its links to its body.
    endPairsOf(&collider, nullptr);
    if (Rigidbody* owner = collider.compoundOwner_) {
        // The compound must not keep a shape that may die before the next rebuild.
        if (owner->compound_ && collider.shape_) {
            owner->compound_->removeChildShape(collider.shape_.get());
        }
        // The owner's list is patched by hand, and shapeDirty_ makes the next sync rebuild the
        // body without this piece.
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
    // No Bullet body is made yet. Colliders and wheels registered earlier may belong to this body,
    // hence attachmentsDirty_ as well as the body's own two flags.
    body.world_ = this;
    body.shapeDirty_ = true;
    body.wheelsDirty_ = true;
    bodies_.push_back(&body);
    attachmentsDirty_ = true;
}

// Takes the body out but leaves its colliders and wheels registered: they are detached here and
// sorted out again by the next sync.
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
    // The Bullet body has to leave the world before body_ is reset further down, or the world
    // would keep a pointer to freed memory.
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
    // The Bullet body refers to the compound as its shape, so the body is released first.
    body.body_.reset();
    body.compound_.reset();
    // Cleared so that a body registered again does not start with old motion or leftover forces.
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
        // The slot is set to null rather than erased, so the other wheels keep their places in the
        // vehicle's list until rebuildVehicle runs.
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

// A collider inside a compound has no Bullet object of its own to refresh, so its owner is marked
// for a rebuild too.
void PhysicsWorld::colliderChanged(Collider& collider) {
    collider.shapeDirty_ = true;
    if (collider.compoundOwner_ != nullptr) {
        collider.compoundOwner_->shapeDirty_ = true;
    }
    attachmentsDirty_ = true;  // a trigger flag change moves it in or out of its body's compound
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& body) { body.shapeDirty_ = true; }

// ---- per step -------------------------------------------------------------------------------

void PhysicsWorld::followTransforms() {
    // Bodies not in the world are skipped because sync() rebuilds them right after this pass.
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) {
            continue;
        }
        for (Collider* c : rb->colliders_) {
            // A collider on the body's own object cannot shift against it. One on a child object
            // can, and its place is baked into the compound, so a changed version calls for a
            // rebuild.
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
            // Only the path is recorded here; moveKinematics walks it during the substeps. It is
            // taken on each sync, so once the target is reached both ends agree and the body
            // stands still.
            const btTransform& current = rb->body_->getWorldTransform();
            const btTransform target = bodyPoseOf(*rb);
            rb->kinematicFromPos_ = toGlm(current.getOrigin());
            rb->kinematicFromRot_ = toGlm(current.getRotation());
            rb->kinematicToPos_ = toGlm(target.getOrigin());
            rb->kinematicToRot_ = toGlm(target.getRotation());
        } else if (v != rb->seenVersion_) {
            // writeBack moves the object silently, so a version that differs here comes from
            // something other than the simulation, such as a teleport.
            rb->syncPending();
        }
        rb->seenVersion_ = v;
    }
    for (Collider* c : colliders_) {
        // Compound pieces move with their body, and colliders that are dirty or not in the world
        // get a full rebuild later in the same sync.
        if (c->compoundOwner_ != nullptr || !c->inWorld_ || c->shapeDirty_) {
            continue;
        }
        if (c->attached_ != nullptr) {
            // Its body's pose is written back silently, so versions do not tell: the pose does.
            moveStandalone(*c);
            continue;
        }
        const std::uint64_t v = chainVersion(c->object());
        if (v == c->seenVersion_) {
            continue;
        }
        c->seenVersion_ = v;
        // Scale is built into the shape, so a new scale needs a rebuild, while a plain move or
        // turn only needs a new pose.
        if (!sameScale(absScale(c->object()), c->builtScale_)) {
            c->shapeDirty_ = true;
            continue;
        }
        moveStandalone(*c);
    }
}

void PhysicsWorld::moveStandalone(Collider& collider) {
    // Every bounds update puts a still object back among the moving ones of the broadphase, where
    // each step pairs it against the whole static set again: push only a pose that changed.
    btCollisionObject& o = *collider.standalone_;
    // The comparison is exact, so even a tiny change of pose is pushed and counted.
    const btTransform pose = poseOf(collider.object(), collider.center_);
    if (pose == o.getWorldTransform()) {
        return;
    }
    o.setWorldTransform(pose);
    // Forced bounds updates are off, so Bullet would not refresh a sleeping object itself and the
    // broadphase would go on finding it at its old place.
    world_->updateSingleAabb(&o);
    ++boundsPushed_;
}

// The order matters: attachments settle which body owns which collider, followTransforms may then
// mark more work, and the rebuilds use both results. With nothing dirty and nothing moved it
// rebuilds nothing, so queries can call it freely.
void PhysicsWorld::sync() {
    if (attachmentsDirty_) {
        resolveAttachments();
    }
    followTransforms();
    for (Rigidbody* rb : bodies_) {
        if (rb->shapeDirty_ || !rb->inWorld_) {
            rebuildBody(*rb);
        }
        // Comes after the body's rebuild, so the vehicle is set up on the current Bullet body.
        if (rb->wheelsDirty_) {
            rebuildVehicle(*rb);
        }
    }
    // Runs before the loop below, which then finishes the standalone colliders one by one.
    makeFirstShapesSideBySide();
    for (Collider* c : colliders_) {
        if (c->compoundOwner_ == nullptr && (c->shapeDirty_ || !c->inWorld_)) {
            rebuildStandalone(*c);
        }
    }
}

// Runs once per substep because Bullet clears applied forces at the end of each step; force_ and
// torque_ keep their values until fixedStep zeroes them.
void PhysicsWorld::pushForces() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) {
            continue;
        }
        // Recorded before the step, since the solver's impulses change the velocity as soon as
        // bodies meet.
        rb->velocityBefore_ = toGlm(rb->body_->getLinearVelocity());
        if (rb->kinematic_) {
            continue;
        }
        // Only a real force or torque wakes the body, so one with nothing acting on it can stay
        // asleep.
        if (rb->force_ != glm::vec3(0.0f) || rb->torque_ != glm::vec3(0.0f)) {
            rb->body_->applyCentralForce(toBt(rb->force_));
            rb->body_->applyTorque(toBt(rb->torque_));
            rb->body_->activate();
        }
    }
}

// Places kinematic bodies part of the way from their old pose to their target. With two substeps
// the fractions are 0.5 and 1, so the last substep ends on the target.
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
    // Cleared once per fixed step, not per substep, so that a touch in any substep is still known
    // when events are delivered.
    touched_.clear();
    // With dt 0.02 and two substeps, h is 0.01 s.
    const btScalar h = static_cast<btScalar>(dt / substeps_);
    for (int s = 0; s < substeps_; ++s) {
        moveKinematics(static_cast<float>(s + 1) / static_cast<float>(substeps_));
        pushForces();
        // A maximum of 0 substeps makes Bullet advance by exactly h in one step, without its own
        // time accumulator.
        world_->stepSimulation(h, 0);
        gatherContacts();
    }
    // Zeroed after the last substep but before events, so what a handler adds to them is kept for
    // the next step.
    for (Rigidbody* rb : bodies_) {
        rb->force_ = glm::vec3(0.0f);
        rb->torque_ = glm::vec3(0.0f);
    }
    ++stepCount_;
    // Poses are written before events go out, so handlers see the objects where this step left
    // them.
    writeBack();
    deliverEvents();
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || rb->kinematic_) {
            continue;
        }
        // Published before the sleep check, so wheels are updated even when the body is asleep.
        if (rb->vehicle_) {
            rb->vehicle_->publish();
        }
        // A sleeping body has not moved, so its transform is left alone.
        if (!rb->body_->isActive()) {
            continue;
        }
        const btTransform& t = rb->body_->getWorldTransform();
        const glm::quat r = toGlm(t.getRotation());
        // Bullet's origin is the center of mass, so the scaled and rotated offset is taken off to
        // get the object's origin. With an unrotated body at (0, 3, 0), offset (0, -0.5, 0) and
        // scale 2, the object lands at (0, 4, 0).
        const glm::vec3 p = toGlm(t.getOrigin()) - r * (rb->centerOfMass_ * rb->object().transform().lossyScale());
        // A normal set would raise the version, and the next followTransforms would take the
        // simulation's own result for a teleport.
        rb->object().transform().setWorldPoseSilently(p, r);
    }
}

// ---- queries --------------------------------------------------------------------------------

namespace {

// Whether a query under `filter` may hit the Bullet object: one of ours, solid unless triggers are
// asked for, and not part of the ignored body.
bool queryAccepts(const btCollisionObject& o, const RaycastFilter& filter) {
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
        // The user index must be checked before the cast, as the pointer may also be a Rigidbody.
        // This catches triggers and meshes that ride on the ignored body as separate objects.
        if (o.getUserIndex() == detail::kProxyCollider &&
            static_cast<const Collider*>(o.getUserPointer())->attachedRigidbody() == filter.ignore) {
            return false;
        }
    }
    return true;
}

// Bullet's closest-hit sweep, told which objects it may meet.
struct FilteredSweep : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweep(const btVector3& from, const btVector3& to, const RaycastFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    // Replaces Bullet's group and mask test, so queryAccepts alone decides what the sweep may
    // meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != nullptr && queryAccepts(*o, filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index into the triangle index. Farther hits are
        // not reported once a closer one is known, so the stored child belongs to the hit that is
        // kept.
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const RaycastFilter& filter;
    int child = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const RaycastFilter& filter) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // Picks up changes made since the last step, so the ray meets the scene as it is now.
    sync();
    const btVector3 from = toBt(origin);
    // The direction need not be unit length. With maxDistance 50, a hit at fraction 0.2 is 10 m
    // away whatever the direction's length.
    const btVector3 to = toBt(origin + direction / length * maxDistance);

    detail::RayQuery query;
    query.from = from;
    query.to = to;
    query.accept = [&filter](const btCollisionObject& o) { return queryAccepts(o, filter); };
    detail::castRay(*world_, query);
    if (query.object == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.point = toGlm(from.lerp(to, query.fraction));
    hit.normal = toGlm(query.normal);
    hit.distance = query.fraction * maxDistance;
    // The child index lets a hit on a compound be traced to the collider that supplied the piece.
    hit.collider = colliderOf(query.object, query.child);
    hit.rigidbody = hit.collider != nullptr ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, const RaycastFilter& filter) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
        return std::nullopt;
    }
    sync();
    const glm::vec3 end = origin + direction / length * maxDistance;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(end);
    // The shape lives on the stack, as it is needed only during the sweep and never joins the
    // world.
    btSphereShape sphere(radius);
    btTransform start = btTransform::getIdentity();
    btTransform finish = btTransform::getIdentity();
    start.setOrigin(from);
    finish.setOrigin(to);
    FilteredSweep sweep(from, to, filter);
    world_->convexSweepTest(&sphere, start, finish, sweep);
    if (!sweep.hasHit() || sweep.m_hitCollisionObject == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.point = toGlm(sweep.m_hitPointWorld);
    hit.normal = toGlm(sweep.m_hitNormalWorld);
    // The fraction measures the center's travel: a sphere of radius 0.5 dropped from 10 m above
    // flat ground reports about 9.5, while the hit point lies on the ground.
    hit.distance = sweep.m_closestHitFraction * maxDistance;
    hit.collider = colliderOf(sweep.m_hitCollisionObject, sweep.child);
    hit.rigidbody = hit.collider != nullptr ? hit.collider->attachedRigidbody() : nullptr;
    return hit;
}

}  // namespace engine
