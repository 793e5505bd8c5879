// The vehicle action of a body with wheels and the rays its wheels cast.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>

namespace engine::detail {

// Lets wheels rest only on solid static or kinematic objects. The user pointer is read as a
// Collider only once the index says it is one; that last test drops colliders attached to the
// wheel's own body.
bool VehicleRaycaster::accepts(const btCollisionObject& o) const {
    if (&o == &self_ || o.getUserIndex() == 0 || !o.hasContactResponse() || !o.isStaticOrKinematicObject()) {
        return false;
    }
    return !(o.getUserIndex() == kProxyCollider &&
             static_cast<const Collider*>(o.getUserPointer())->attachedRigidbody() == &owner_);
}

// Gathers and filters the objects near the wheels once, so that each ray afterwards tests only
// this short list.
void VehicleRaycaster::prepare(const btVector3& lo, const btVector3& hi) {
    objectsInBox(world_, lo, hi, candidates_);
    std::erase_if(candidates_, [this](const btCollisionObject* o) { return !accepts(*o); });
    prepared_ = true;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RayQuery query;
    query.from = from;
    query.to = to;
    // The one query is handed to each candidate in turn and collects the result. Without a
    // prepared list the ray goes through the whole world, with the same filter applied as a
    // callback.
    if (prepared_) {
        for (const btCollisionObject* o : candidates_) {
            castRayAt(*o, query);
        }
    } else {
        query.accept = [this](const btCollisionObject& o) { return accepts(o); };
        detail::castRay(static_cast<btCollisionWorld&>(world_), query);
    }
    if (query.object == nullptr) {
        // Bullet's vehicle takes null to mean that the wheel hangs in the air.
        return nullptr;
    }
    result.m_hitPointInWorld = from.lerp(to, query.fraction);
    result.m_hitNormalInWorld = query.normal;
    result.m_distFraction = query.fraction;
    return const_cast<btCollisionObject*>(query.object);
}

// The base class keeps only a raw pointer to the raycaster. It is initialized before raycaster_
// takes over ownership, so get() still yields the object here.
VehicleAction::VehicleAction(std::unique_ptr<VehicleRaycaster> raycaster, btRigidBody& chassis, const btVehicleTuning& tuning)
    : btRaycastVehicle(tuning, &chassis, raycaster.get()), raycaster_(std::move(raycaster)) {}

// Copies the wheel settings into Bullet, gathers the ground under the wheels, then lets Bullet
// work out and apply the wheel forces.
void VehicleAction::updateAction(btCollisionWorld* /*world*/, btScalar step) {
    btRigidBody* chassis = getRigidBody();
    const btScalar mass = chassis->getInvMass() > 0 ? 1.0f / chassis->getInvMass() : 0.0f;
    const btScalar share = 1.0f / static_cast<btScalar>(std::max<std::size_t>(wheels.size(), 1));
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& info = m_wheelInfo[i];
        const WheelCollider* w = wheels[static_cast<std::size_t>(i)];
        if (w == nullptr) {
            // A slot without a wheel keeps its index, so the others stay aligned with Bullet's
            // list, but it neither drives nor brakes.
            info.m_engineForce = 0;
            info.m_brake = 0;
            continue;
        }
        info.m_suspensionRestLength1 = w->suspensionDistance_;
        // Bullet wants the travel in centimeters: 0.3 m becomes 30.
        info.m_maxSuspensionTravelCm = w->suspensionDistance_ * 100.0f;
        info.m_wheelsRadius = w->radius_;
        // Bullet scales these by the chassis mass; per wheel they give a spring of the wanted
        // frequency under its share of the weight.
        const btScalar omega = 6.2831853f * std::max(w->suspensionFrequency, 0.05f);
        // From k = m * omega²: 2 Hz gives omega = 12.57, and one of four wheels gets 157.9 / 4 =
        // 39.5. A damping ratio of 0.5 then gives 2 * 0.5 * 12.57 / 4 = 3.14.
        info.m_suspensionStiffness = omega * omega * share;
        const btScalar damping = 2.0f * std::max(w->suspensionDamping, 0.0f) * omega * share;
        info.m_wheelsDampingCompression = damping;
        info.m_wheelsDampingRelaxation = damping;
        info.m_frictionSlip = std::max(w->grip, 0.0f);
        info.m_rollInfluence = std::clamp(w->rollInfluence, 0.0f, 1.0f);
        // Caps the spring at thirty times the body's weight, about 294 kN for 1000 kg.
        info.m_maxSuspensionForce = mass * 9.81f * 30.0f;
        info.m_engineForce = w->motorForce;
        // Bullet's brake is an impulse bound per step.
        info.m_brake = std::max(w->brakeForce, 0.0f) * step;
        // Degrees become radians, and the sign flips because a positive turn about the up axis
        // goes left: 10 degrees gives -0.175.
        info.m_steering = -w->steerAngle * 0.017453293f;
    }
    lastStep_ = step;
    // One box around all the wheel rays of this substep, from the pose they will be cast from.
    const btTransform& chassisPose = chassis->getCenterOfMassTransform();
    // The box starts inside out, so the first point sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 hi = -lo;
    for (int i = 0; i < getNumWheels(); ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        const btVector3 top = chassisPose * info.m_chassisConnectionPointCS;
        // The same length as Bullet's own wheel ray, rest length plus radius, using the values
        // written by the loop above.
        const btVector3 bottom =
            top + chassisPose.getBasis() * info.m_wheelDirectionCS * (info.m_suspensionRestLength1 + info.m_wheelsRadius);
        lo.setMin(top);
        lo.setMin(bottom);
        hi.setMax(top);
        hi.setMax(bottom);
    }
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    raycaster_->prepare(lo - margin, hi + margin);
    // Bullet calls castRay from in here, so the candidates have to be ready beforehand.
    updateVehicle(step);
    raycaster_->finish();
}

// Copies Bullet's results to the wheel components, whose getters then answer without touching
// Bullet.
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
        // Radians per step become revolutions per minute: a delta of -0.5 rad in 0.01 s is 50
        // rad/s, or about 477 rpm. Before the first step the rate is 0.
        w->rpm_ = lastStep_ > 0 ? -info.m_deltaRotation / lastStep_ * 60.0f / 6.2831853f : 0.0f;
        w->hardPoint_ = toGlm(info.m_raycastInfo.m_hardPointWS);
        w->down_ = toGlm(info.m_raycastInfo.m_wheelDirectionWS);
        w->bodyRotation_ = toGlm(body.getRotation());
    }
}

}  // namespace engine::detail
