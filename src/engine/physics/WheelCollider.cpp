/*
 * Checks a wheel's dimensions, ties it to the physics world, and derives its compression and model
 * pose from the last published step. Joining and leaving go through PhysicsWorld.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

WheelCollider::~WheelCollider() {
    if (world_ != nullptr) {
        world_->removeWheel(*this);
    }
}

void WheelCollider::setSuspensionDistance(float distance) {
    // Written as a negated comparison so that NaN is also raised to the minimum.
    if (!(distance >= 0.02f)) {
        Log::warn("physics", "wheel '{}': suspension distance {} m raised to 0.02 m", object().path(), distance);
        distance = 0.02f;
    }
    suspensionDistance_ = distance;
}

void WheelCollider::setRadius(float radius) {
    if (!(radius >= 0.05f)) {
        Log::warn("physics", "wheel '{}': radius {} m raised to 0.05 m", object().path(), radius);
        radius = 0.05f;
    }
    radius_ = radius;
}

float WheelCollider::compression() const {
    // A length of 0.1 m out of 0.3 m gives 0.67.
    return std::clamp(1.0f - suspensionLength_ / std::max(suspensionDistance_, 1e-4f), 0.0f, 1.0f);
}

glm::vec3 WheelCollider::wheelPosition() const {
    // Without a place in a vehicle, the wheel is shown hanging fully extended below its own
    // object.
    if (index_ < 0) {
        return transform().position() + transform().rotation() * glm::vec3(0.0f, -suspensionDistance_, 0.0f);
    }
    return hardPoint_ + down_ * suspensionLength_;
}

glm::quat WheelCollider::wheelRotation() const {
    const glm::quat base = index_ < 0 ? transform().rotation() : bodyRotation_;
    // Steering applies before spin, so the axle turns with the steered wheel.
    return base * glm::angleAxis(glm::radians(-steerAngle), glm::vec3(0, 1, 0)) *
           glm::angleAxis(-rotation_, glm::vec3(1, 0, 0));
}

void WheelCollider::onEnable() { scene().system<PhysicsWorld>().addWheel(*this); }

void WheelCollider::onDisable() {
    if (world_ != nullptr) {
        world_->removeWheel(*this);
    }
}

void WheelCollider::onDestroy() { onDisable(); }

}  // namespace engine
