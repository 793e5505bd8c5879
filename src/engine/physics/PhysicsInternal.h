// PhysicsInternal: what the physics sources share about Bullet objects; not for use outside physics.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/BulletIncludes.h"
#include "engine/physics/Rigidbody.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class WheelCollider;
}

namespace engine::detail {

// btCollisionObject::getUserIndex() tells what the user pointer is.
inline constexpr int kProxyBody = 1;      // a Rigidbody
inline constexpr int kProxyCollider = 2;  // a standalone Collider
// btCollisionObject::getUserIndex2() flags.
inline constexpr int kLockRotationX = 1;

// A number that changes whenever the object or one of its parents (below `stop`) is moved by
// game code: versions only grow, so their sum does, and reparenting changes the parent mix.
inline std::uint64_t chainVersion(const Object& object, const Object* stop = nullptr) {
    std::uint64_t sum = 0;
    std::uint64_t mix = 0;
    for (const Object* o = &object; o != nullptr && o != stop; o = o->parent()) {
        sum += o->transform().version();
        mix = mix * 1099511628211ull + reinterpret_cast<std::uintptr_t>(o->parent());
    }
    return sum ^ (mix << 20);
}

// The world pose of a point fixed to the object (given in its local axes, scaled with it).
inline btTransform poseOf(const Object& object, const glm::vec3& localOffset) {
    const Transform& t = object.transform();
    const glm::quat r = t.rotation();
    const glm::vec3 p = t.position() + r * (localOffset * t.lossyScale());
    return toBt(p, r);
}

inline glm::vec3 absScale(const Object& object) { return glm::abs(object.transform().lossyScale()); }

// Scales this close build the same shape.
inline bool sameScale(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f)));
}

// The pose the body has when its object has the pose of its transform.
inline btTransform bodyPoseOf(const Rigidbody& rb) { return poseOf(rb.object(), rb.centerOfMass()); }

// One ray through the world. Bullet casts rays at convex shapes with a GJK sweep whose error grows
// with the shape's size (centimetres on a 400 m floor box, misses on a 2 km one), so boxes and
// spheres, alone or in a compound, are hit exactly here; other shapes (triangle meshes) go through
// Bullet's own test, which is exact for triangles.
struct RayQuery {
    btVector3 from;
    btVector3 to;
    std::function<bool(const btCollisionObject&)> accept;  // objects the ray may hit

    // Results: the closest hit so far.
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;  // along from -> to
    btVector3 normal{0, 0, 0};  // world, facing the ray
    int child = -1;             // compound child index, -1 for a plain shape
};
void castRay(btCollisionWorld& world, RayQuery& query);
// The same against one object: kept in `query` when it is hit closer than what is there.
void castRayAt(const btCollisionObject& object, RayQuery& query);
// Every object in the world whose bounds touch the box (a car's four wheel rays fit in one).
void objectsInBox(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                  std::vector<const btCollisionObject*>& out);

// Wheel rays see only solid, static or kinematic geometry that is not the car itself.
// Within one substep the wheels' rays are cast against the objects found around the car once,
// not through the whole world four times.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& self, const Rigidbody& owner)
        : world_(world), self_(self), owner_(owner) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    // Gathers what the rays of this substep may hit: every ray must lie in the box.
    void prepare(const btVector3& lo, const btVector3& hi);
    void finish() { prepared_ = false; }

private:
    bool accepts(const btCollisionObject& o) const;

    btDynamicsWorld& world_;
    const btCollisionObject& self_;
    const Rigidbody& owner_;
    std::vector<const btCollisionObject*> candidates_;
    bool prepared_ = false;
};

// btRaycastVehicle that takes its wheels' settings from their WheelCollider components every
// substep, so a garage slider acts at once.
class VehicleAction : public btRaycastVehicle {
public:
    VehicleAction(std::unique_ptr<VehicleRaycaster> raycaster, btRigidBody& chassis, const btVehicleTuning& tuning);
    void updateAction(btCollisionWorld* world, btScalar step) override;
    // Copies the last step's wheel contacts into the components.
    void publish();

    std::vector<WheelCollider*> wheels;

private:
    std::unique_ptr<VehicleRaycaster> raycaster_;
    btScalar lastStep_ = 0;
};

}  // namespace engine::detail
