/*
 * Holds the view as yaw, pitch and distance, which keys, stick, wheel and drags change, and turns
 * them into a position and rotation around the car once per lateUpdate. Without a live target the
 * controls still change the three values, but the object stays where it is.
 */
#include "game/replay/OrbitCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"
#include "vehicle/CarController.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void OrbitCamera::setTarget(vehicle::CarController* car) {
    target_ = engine::handleOf(car);
}

void OrbitCamera::drag(float dx, float dy) {
    yaw -= dx * kDragDegreesPerPixel;
    // The pitch limits stay short of 90 degrees, where the view direction would be parallel to the
    // up vector lateUpdate looks along with.
    pitch = std::clamp(pitch - dy * kDragDegreesPerPixel, kMinPitch, kMaxPitch);
}

void OrbitCamera::zoom(float steps) {
    // Steps multiply rather than add, so one step changes the view in the same proportion near and
    // far: from 10 m, one step in gives 8.5 m and one out about 11.8 m.
    distance = std::clamp(distance * std::pow(0.85f, steps), kMinDistance, kMaxDistance);
}

void OrbitCamera::readControls() {
    const engine::Input& in = engine().input();
    const float dt = time().unscaledDeltaTime();
    float turn = in.axis("rightx");
    float lift = -in.axis("righty");  // the pad's y grows downwards
    turn += (in.keyHeld("Right") ? 1.0f : 0.0f) - (in.keyHeld("Left") ? 1.0f : 0.0f);
    lift += (in.keyHeld("Up") ? 1.0f : 0.0f) - (in.keyHeld("Down") ? 1.0f : 0.0f);
    // Key and stick are summed first, so using both together still turns no faster than
    // kTurnSpeed.
    yaw += std::clamp(turn, -1.0f, 1.0f) * kTurnSpeed * dt;
    pitch = std::clamp(pitch + std::clamp(lift, -1.0f, 1.0f) * kTurnSpeed * dt, kMinPitch, kMaxPitch);
    for (const char* key : {"=", "+", "Keypad +"}) {
        if (in.keyPressed(key)) zoom(1.0f);
    }
    for (const char* key : {"-", "Keypad -"}) {
        if (in.keyPressed(key)) zoom(-1.0f);
    }
    if (in.wheel() != 0.0f) {
        zoom(in.wheel());
    }
}

void OrbitCamera::lateUpdate() {
    readControls();
    vehicle::CarController* car = target_.get();
    if (car == nullptr) {
        return;
    }
    // The camera aims 1 m above the car's position.
    const glm::vec3 center = car->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // Yaw 0 stands behind a car heading -Z, i.e. on +Z.
    const glm::vec3 offset{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    const glm::vec3 eye = center + offset * distance;
    transform().setPosition(eye);
    transform().setRotation(glm::quatLookAt(glm::normalize(center - eye), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void OrbitDrag::onDrag(const engine::PointerEvent& event) {
    if (orbit != nullptr) {
        orbit->drag(event.delta.x, event.delta.y);
    }
}

}  // namespace game
