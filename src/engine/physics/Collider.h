// Collider: the shape an object has in the physics world, either solid or a trigger volume.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Object;
class PhysicsWorld;
class Rigidbody;

// One point of a contact, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};   // m, world
    glm::vec3 normal{0.0f};  // unit, points from the other collider towards this one
    float separation = 0.0f;  // m, negative while the shapes overlap
};

// What a component learns when one of its object's colliders starts touching another.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the collider of the receiving side
    Rigidbody* rigidbody = nullptr;    // the other collider's body, nullptr when it is static
    glm::vec3 relativeVelocity{0.0f};  // other body's velocity minus this one's just before they met, m/s
    std::vector<ContactPoint> contacts;  // at most four

    // The other side's object as a tag check wants it: its body's object, else the collider's own.
    Object& object() const;
};

// Base of the collider shapes. A collider on an object with a Rigidbody, or under one, is part of
// that body (solid colliders join its compound shape; triggers ride along with it); any other
// collider is static and follows its object's transform when game code moves it.
//
// Switching a collider off (setEnabled(false), or deactivating or destroying its object) takes it
// out of the world at once and ends every contact it has: the other side receives onTriggerExit
// for each trigger overlap it was in, at the next physics step or at the end of the frame,
// whichever comes first (at once when the object is destroyed). A collider that is off is never
// entered; switched on again inside a volume it enters afresh.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports enter, stay and exit and pushes nothing; a solid collider collides.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local axes, m (scaled with it).
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);

    // The body this collider belongs to (a Rigidbody on its object or the nearest ancestor that has
    // one), or nullptr for a static collider. Known once the physics world has seen the collider.
    Rigidbody* attachedRigidbody() const { return attached_; }
    // The object events name: the attached body's object, else this collider's own.
    Object& bodyObject() const;

    // Component hooks: joining and leaving the world.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The shape in the collider's own frame (its object's axes, centered on `center`), built for the
    // object's world scale `scale`.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) = 0;
    // A concave shape (a triangle mesh) cannot join a moving body's compound.
    virtual bool isConcave() const { return false; }
    // Above 0 where making the shape takes long (a triangle mesh's tree and edge map: its triangle
    // count) and reads and writes nothing but this collider: a sync makes the first shapes of such
    // colliders side by side, the most work first. 0: made in line, as quick as a box.
    virtual std::size_t shapeWork() const { return 0; }
    // Tells the world that the shape's parameters changed; it is rebuilt before the next step.
    void markShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
    Rigidbody* attached_ = nullptr;

    // Bullet state, kept by the world.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionShape> shapeAhead_;  // made on a worker thread for the sync running now
    std::unique_ptr<btCollisionObject> standalone_;  // own world object when not in a compound
    Rigidbody* compoundOwner_ = nullptr;              // the body whose compound holds shape_
    glm::vec3 builtScale_{1.0f};
    std::uint64_t seenVersion_ = ~std::uint64_t{0};
    bool shapeDirty_ = true;
    bool inWorld_ = false;
};

}  // namespace engine
