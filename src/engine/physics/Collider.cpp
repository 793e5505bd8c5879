/*
 * Keeps a collider's trigger flag, offset and shape state in step with its PhysicsWorld. Enabling
 * joins the world, and disabling, destroying or destructing leaves it if world_ is still set.
 * Setters build nothing themselves; they only report the change.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Object& Collision::object() const { return collider->bodyObject(); }

Collider::Collider() = default;

Collider::~Collider() {
    if (world_ != nullptr) {
        world_->removeCollider(*this);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) {
        return;
    }
    trigger_ = trigger;
    markShapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    markShapeChanged();
}

Object& Collider::bodyObject() const { return attached_ != nullptr ? attached_->object() : object(); }

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (world_ != nullptr) {
        world_->removeCollider(*this);
    }
}

void Collider::onDestroy() { onDisable(); }

void Collider::markShapeChanged() {
    if (world_ != nullptr) {
        world_->colliderChanged(*this);
    } else {
        // Outside a world there is nobody to tell, so the change is kept as a flag on the
        // collider.
        shapeDirty_ = true;
    }
}

}  // namespace engine
