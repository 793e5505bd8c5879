// CourseMeshes: the procedural road along a course's center-line and the course's own props and
// effects (the furniture shared with other scenes comes from game/content/TrackMeshes).
#pragma once

#include "engine/render/Mesh.h"
#include "game/course/CoursePath.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// One piece of road: what is drawn and what the car drives on.
struct RoadMesh {
    // Parts: 0 deck and surface, 1 barriers, 2 pillars (vertex colors throughout).
    std::shared_ptr<engine::Mesh> visual;
    // World-space triangles of the surface, the barriers' inner faces and tops, and the deck's end
    // faces at jump gaps (a short jump hits the landing's face), wound counter-clockwise seen from
    // where the car is.
    std::vector<glm::vec3> collisionVertices;
    std::vector<std::uint32_t> collisionIndices;
};

// How far (m) the drawn road may lie from the cross-sections at the samples its quads span: well
// under a pixel at the closest the camera comes.
constexpr float kRoadRowTolerance = 0.005f;

// Road of piece `piece` in world space (empty for a gap). `deckThickness` m under the surface.
// The collision mesh has a quad at every center-line sample; the visual mesh spans several samples
// where the road is straight within `rowTolerance` m and its colors hold (negative: a row at
// every sample, as the collision mesh).
RoadMesh roadPieceMesh(const CourseDesc& course, const CoursePath& path, int piece, float deckThickness = 0.8f,
                       float rowTolerance = kRoadRowTolerance);

// A chequered band across the road at a sample, lifted a little off the surface (world space).
std::shared_ptr<engine::Mesh> startLineMesh(const CenterSample& at);

// Effects and props, in their object's local space (-Z along the road, +Y up).
std::shared_ptr<engine::Mesh> effectMesh(const std::string& effect, float width, unsigned seed);
std::shared_ptr<engine::Mesh> sparkleMesh(float radius, const glm::vec4& color);
std::shared_ptr<engine::Mesh> bannerMesh(float width, float height, bool glass);
std::shared_ptr<engine::Mesh> tapeMesh(float width);
std::shared_ptr<engine::Mesh> markerMesh(float size);
std::shared_ptr<engine::Mesh> zoneGlowMesh(const glm::vec3& size, const glm::vec4& color);
std::shared_ptr<engine::Mesh> roadArrowsMesh(float width, const glm::vec4& color);
std::shared_ptr<engine::Mesh> obstacleMesh(const std::string& model, const glm::vec3& size);
// A lamp band round a crusher's lower edge and a lamp on each end, lit while it warns before it falls.
std::shared_ptr<engine::Mesh> crusherLampMesh(const glm::vec3& size);

// The moving part ("Body") and the still part of an animated prop.
struct AnimatedPropMeshes {
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> base;  // may be null
    glm::vec3 bodyOffset{0.0f};          // where the body hangs on the base, m
};
AnimatedPropMeshes animatedPropMeshes(const std::string& model);

// A spinning prop: the part that turns (about the object's origin) and a still stand under it.
struct SpinPropMeshes {
    std::shared_ptr<engine::Mesh> rotor;
    std::shared_ptr<engine::Mesh> stand;  // may be null; its top is at the rotor's origin
};
SpinPropMeshes spinPropMeshes(const std::string& model);

// Scenery that is not in the shared furniture (buoy, lighthouse, billboard); null otherwise.
std::shared_ptr<engine::Mesh> sceneryMesh(const std::string& model, unsigned seed);

}  // namespace game
