/*
 * Assembles a car inside one build bracket: the root object with its body and chassis box, then
 * four wheel children, then the controller that is handed the settings and the wheels. The
 * pointers in the returned CarParts refer to components that stay on the scene's objects.
 */
#include "vehicle/CarBuilder.h"

#include "vehicle/CarController.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vehicle {

CarParts buildCar(engine::Scene& scene, const CarSettings& settings, const std::string& name, engine::Object* parent) {
    static const char* kWheelNames[4] = {"WheelColliderFL", "WheelColliderFR", "WheelColliderRL", "WheelColliderRR"};
    CarParts parts;
    // Hooks wait until everything is in place, wherever the caller is.
    scene.beginBuild();
    parts.root = &scene.createObject(name, parent);
    parts.body = &parts.root->add<engine::Rigidbody>(settings.mass);
    parts.body->setCenterOfMass(glm::vec3(0.0f, settings.centerOfMassHeight, 0.0f));
    parts.chassis = &parts.root->add<engine::BoxCollider>(settings.bodySize, settings.bodyCenter);
    for (int i = 0; i < 4; ++i) {
        engine::Object& w = scene.createObject(kWheelNames[i], parts.root);
        w.transform().setLocalPosition(settings.wheelMount(i));
        auto& wheel = w.add<engine::WheelCollider>();
        wheel.setRadius(settings.wheelRadius);
        wheel.setSuspensionDistance(settings.suspensionDistance);
        // Slot order matters: CarController treats 0 and 1 as the front axle, and even slots as
        // the left side.
        parts.wheels[static_cast<std::size_t>(i)] = &wheel;
    }
    parts.controller = &parts.root->add<CarController>();
    // Must come before endBuild, since CarController::awake reads both settings and wheels.
    parts.controller->settings = settings;
    parts.controller->wheels = parts.wheels;
    scene.endBuild();
    return parts;
}

}  // namespace vehicle
