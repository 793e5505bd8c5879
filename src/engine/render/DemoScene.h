// DemoScene: a small elevated course over the sea with a car and a HUD, all made of the engine's
// plain shapes, for looking at the renderer (screenshots, the render benchmark).
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>

namespace engine {

class Scene;
class Object;

// The height of the course's deck above the sea, m.
inline constexpr float kDemoDeckY = 22.0f;

struct DemoSceneOptions {
    bool hud = true;  // a panel with text, a bar and a button
    // Puts a car at `position` on the first straight, turned by `rotation` (heading -Z before it),
    // and returns its root. Empty: a car of boxes and wheels. A game shows its own cars this way.
    std::function<Object*(Scene& scene, const glm::vec3& position, const glm::quat& rotation)> addCar;
};

struct DemoSceneObjects {
    Object* car = nullptr;     // tagged "Player"
    Object* camera = nullptr;  // "Main Camera", behind and above the car
};

// The demo's plain-shape pieces, for scenes that want the same look:
// one straight stretch of road heading -Z from the origin, its surface at y = 0: deck, striped
// barriers and a pillar down to `groundY` (vertex colors). The deck is a little longer than
// `length`, so that the joints of a bend leave no gap.
std::shared_ptr<Mesh> demoRoadMesh(float length, float width, float groundY);
// A car of boxes, its origin on the ground between the axles, heading -Z. Parts: 0 body and cabin
// (white: the material paints it), 1 windows and wheels (vertex colors).
std::shared_ptr<Mesh> demoCarMesh();

// Fills `scene`.
DemoSceneObjects renderDemoScene(Scene& scene, const DemoSceneOptions& options = {});

}  // namespace engine
