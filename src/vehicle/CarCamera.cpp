#include "vehicle/CarCamera.h"

#include "vehicle/CarController.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

// The two chase views differ from the game's distance by these factors: distance, height.
constexpr glm::vec2 kViewScale[3] = {{1.0f, 1.0f}, {1.5f, 1.3f}, {0.55f, 0.7f}};

}  // namespace

void CarCamera::awake() { fieldOfView_ = normalFieldOfView; }

void CarCamera::setTarget(CarController* car) {
    target_ = engine::handleOf(car);
    snapPending_ = true;
}

void CarCamera::snapToTarget() { snapPending_ = true; }

glm::vec3 CarCamera::desiredPosition(const CarController& car, glm::vec3& lookAt) const {
    const engine::Transform& t = car.transform();
    lookAt = t.position() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec2 scale = kViewScale[view_];
    const glm::vec3 back = lookBack ? heading_ : -heading_;
    return t.position() + back * (distance * scale.x) + glm::vec3(0.0f, height * scale.y, 0.0f);
}

void CarCamera::updateFieldOfView(bool nitro) {
    if (nitro) {
        if (fieldOfView_ < kMaxFieldOfView) {
            fieldOfView_ = std::min(fieldOfView_ + 3.0f * time().fixedDeltaTime(), kMaxFieldOfView);
        }
    } else {
        const float share = std::min(1.0f, 5.0f * time().deltaTime());
        fieldOfView_ += (normalFieldOfView - fieldOfView_) * share;
    }
}

void CarCamera::onEnable() { sight_.reset(); }

void CarCamera::lateUpdate() {
    CarController* car = target_.get();
    const bool nitro = nitroActive ? nitroActive() : (car != nullptr && car->boosting());
    updateFieldOfView(nitro);
    if (auto* camera = object().get<engine::Camera>()) {
        camera->fieldOfView = fieldOfView_;
    }
    if (car == nullptr || !car->object().activeInHierarchy()) {
        return;
    }

    // Follow the heading on the level: a car nosing down a ramp or rolling does not swing the view.
    glm::vec3 forward = car->transform().forward();
    forward.y = 0.0f;
    if (glm::length(forward) > 0.1f) {
        heading_ = glm::normalize(forward);
    }
    glm::vec3 lookAt;
    const glm::vec3 wanted = desiredPosition(*car, lookAt);
    glm::vec3 position = wanted;
    if (!snapPending_) {
        const float share = 1.0f - std::exp(-followSharpness * time().deltaTime());
        position = glm::mix(followed_, wanted, share);
    } else {
        sight_.reset();
    }
    snapPending_ = false;
    followed_ = position;

    // Nothing solid between the car and the lens. With a lens of its own this object is only the
    // frame the lens moves in, and the lens is the one kept in sight.
    engine::PhysicsWorld& world = scene().system<engine::PhysicsWorld>();
    sight_.clearance = clearance;
    engine::Object* lensObject = lens.get();
    if (lensObject == nullptr) {
        position = sight_.place(world, car->body(), lookAt, position, time().deltaTime());
    }
    position += shakeOffset();
    transform().setPosition(position);
    const glm::vec3 view = lookAt - position;
    if (glm::length(view) > 1e-3f) {
        transform().setRotation(glm::quatLookAt(glm::normalize(view), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    if (lensObject != nullptr) {
        keepLensInSight(world, *car, *lensObject, lookAt);
    }
}

glm::vec3 CarCamera::shakeOffset() {
    if (shake_ <= 0.0f) {
        return glm::vec3(0.0f);
    }
    const float dt = time().deltaTime();
    shakeClock_ += dt;
    const float t = shakeClock_;
    // Uneven frequencies so the jolt does not read as a regular swing.
    const glm::vec3 offset = shake_ * glm::vec3(std::sin(t * 47.0f), std::sin(t * 61.0f + 1.3f), 0.5f * std::sin(t * 29.0f + 2.1f));
    shake_ = shake_ * std::exp(-dt / 0.09f);
    if (shake_ < 0.004f) {
        shake_ = 0.0f;
    }
    return offset;
}

void CarCamera::keepLensInSight(engine::PhysicsWorld& world, const CarController& car, engine::Object& lensObject,
                                const glm::vec3& lookAt) {
    engine::Transform& t = lensObject.transform();
    // The lens's own animation sets its place each frame it plays; when it has not (a clip at its
    // end), the place it wanted last stands, not the one it was pulled in to.
    if (glm::any(glm::greaterThan(glm::abs(t.localPosition() - lensWritten_), glm::vec3(1e-5f)))) {
        lensWanted_ = t.localPosition();
    }
    const glm::vec3 wantedWorld = transform().position() + transform().rotation() * lensWanted_;
    const glm::vec3 placed = sight_.place(world, car.body(), lookAt, wantedWorld, time().deltaTime());
    t.setPosition(placed);
    lensWritten_ = t.localPosition();
    // Aimed here rather than by the clip: its per-angle blend between keys swings the view off the
    // car when the keys look from opposite sides (the low front move turns half round).
    const glm::vec3 view = lookAt - placed;
    if (glm::length(view) > 1e-3f) {
        const glm::vec3 dir = glm::normalize(view);
        const glm::vec3 up = std::abs(dir.y) > 0.999f ? -heading_ : glm::vec3(0.0f, 1.0f, 0.0f);
        t.setRotation(glm::quatLookAt(dir, up));
    }
}

}  // namespace vehicle
