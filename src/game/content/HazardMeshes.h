// HazardMeshes: course furniture that must read as dangerous machinery at a glance (the crusher).
#pragma once

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Mesh;
}  // namespace engine

namespace game {

// A crusher block of `size` m centered at the origin: a dark steel press of riveted panels in a
// lighter frame, over a band of yellow and black diagonal hazard stripes along its lower edge,
// the edge that comes down on the car.
std::shared_ptr<engine::Mesh> crusherMesh(const glm::vec3& size);

}  // namespace game
