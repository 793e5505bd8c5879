#include "vehicle/SteeringWheel.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace vehicle {

float SteeringWheel::value() const { return maxAngle > 0.0f ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f; }

float SteeringWheel::pointerAngle(const engine::PointerEvent& event) const {
    const engine::RectTransform* rect = object().get<engine::RectTransform>();
    const glm::vec2 center = rect != nullptr ? rect->center() : glm::vec2(transform().position());
    const glm::vec2 d = event.position - center;
    // Screen y points up, so atan2 grows counter-clockwise; the wheel counts clockwise.
    return -glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheel::onPointerDown(const engine::PointerEvent& event) {
    if (held_) {
        return;  // a second finger on the wheel does not take it over
    }
    held_ = true;
    pointer_ = event.pointerId;
    grabAngle_ = pointerAngle(event);
}

void SteeringWheel::onDrag(const engine::PointerEvent& event) {
    if (!held_ || event.pointerId != pointer_) {
        return;
    }
    const float now = pointerAngle(event);
    // The shortest way round, so crossing the left side (±180°) does not flip the wheel.
    float delta = std::remainder(now - grabAngle_, 360.0f);
    grabAngle_ = now;
    angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
    showAngle();
}

void SteeringWheel::onPointerUp(const engine::PointerEvent& event) {
    if (held_ && event.pointerId == pointer_) {
        held_ = false;
    }
}

void SteeringWheel::update() {
    if (held_ || angle_ == 0.0f) {
        return;
    }
    const float step = returnSpeed * time().unscaledDeltaTime();
    angle_ = std::abs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    showAngle();
}

void SteeringWheel::onDisable() {
    held_ = false;
    angle_ = 0.0f;
    showAngle();
}

void SteeringWheel::showAngle() {
    transform().setLocalRotation(glm::angleAxis(glm::radians(-angle_), glm::vec3(0, 0, 1)));
}

}  // namespace vehicle
