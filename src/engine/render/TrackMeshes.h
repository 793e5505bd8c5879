// TrackMeshes: procedural road pieces of the elevated stunt courses, with the pose where the
// next piece joins, and the course's furniture: water, pick-ups, arches, a ship and props.
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace engine {

enum class RoadPieceKind {
    Straight,  // flat and level
    Curve,     // turns by turnDegrees, level
    Bank,      // turns by turnDegrees with the outer edge raised by bankDegrees in the middle
    Ramp,      // climbs (or drops) by `rise`, level at both ends
    JumpLip,   // a kicker: starts level, ends pitched up by lipDegrees
};

// Pieces start at the origin heading -Z with the road surface at y = 0.
struct RoadPieceSpec {
    RoadPieceKind kind = RoadPieceKind::Straight;
    float length = 20.0f;       // m along the centre line (seen from above), 1..500
    float width = 10.0f;        // m, drivable surface between the barriers, 3..40
    float turnDegrees = 0.0f;   // Curve, Bank: total turn, + left, -270..270
    float bankDegrees = 20.0f;  // Bank: roll of the surface in the middle of the piece, 0..60
    float rise = 0.0f;          // Ramp: m gained from start to end (negative: down)
    float lipDegrees = 16.0f;   // JumpLip: pitch at the end, 0..45
    float deckThickness = 0.7f; // m under the surface
    bool barriers = true;       // low walls on both edges
    float barrierHeight = 0.8f; // m
    bool pillars = true;        // columns under the deck down to groundY
    float groundY = -40.0f;     // m, in the piece's frame: where pillars stand
};

struct RoadPiece {
    // Parts: 0 road surface and deck, 1 barriers, 2 pillars (vertex colours throughout).
    std::shared_ptr<Mesh> mesh;
    // The deck and barriers only: what a triangle-mesh collider should use.
    std::shared_ptr<Mesh> collision;
    glm::vec3 endPosition{0.0f};          // the centre of the end edge, in the piece's frame
    glm::quat endRotation{1, 0, 0, 0};    // the next piece's orientation (its -Z is the way on)
};

RoadPiece roadPiece(const RoadPieceSpec& spec);

// A sea of `size` × `size` m at y = 0 with a faceted swell; draw it with a transparent material
// with `wave` set.
std::shared_ptr<Mesh> waterMesh(float size, int cells, unsigned seed = 7);
// A grassy island with a sandy shore, `radius` m, its top at y = 0 (for the sea under a course).
std::shared_ptr<Mesh> islandMesh(float radius, float height, unsigned seed = 3);
// A gold coin standing upright facing ±Z, `radius` m, its centre at the origin.
std::shared_ptr<Mesh> coinMesh(float radius = 0.6f);
// A nitro can standing on y = 0.
std::shared_ptr<Mesh> nitroCanMesh(float height = 1.2f);
// A checkpoint arch over a road of `width` m (parts: 0 frame, 1 glowing band).
std::shared_ptr<Mesh> checkpointArchMesh(float width = 10.0f);
// The chequered finish arch over a road of `width` m (parts: 0 frame, 1 banner).
std::shared_ptr<Mesh> finishArchMesh(float width = 10.0f);
// A ship of about `length` m, bow toward -Z, waterline at y = 0.
std::shared_ptr<Mesh> shipMesh(float length = 40.0f);
// A kick ball of `radius` m, centred at the origin.
std::shared_ptr<Mesh> ballMesh(float radius = 1.0f);

enum class PropKind { PineTree, RoundTree, Rock, Cone, Flag, Building, Crate, Tyres };
// A prop standing on y = 0; `seed` varies trees, rocks and buildings.
std::shared_ptr<Mesh> propMesh(PropKind kind, unsigned seed = 1);

}  // namespace engine
