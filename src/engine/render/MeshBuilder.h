// MeshBuilder: assembles flat-shaded low-poly meshes from primitives on the CPU (any thread).
#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// sRGB color from bytes, alpha 255 unless given.
glm::vec4 rgb(int r, int g, int b, int a = 255);

class MeshBuilder {
public:
    MeshBuilder();

    // Color of the primitives that follow (sRGB fractions and alpha).
    void setColor(const glm::vec4& c) { color_ = c; }
    glm::vec4 color() const { return color_; }

    // Object-space transform of the primitives that follow; push multiplies onto the current.
    void pushTransform(const glm::mat4& m);
    void popTransform();
    const glm::mat4& transform() const { return transforms_.back(); }

    // Texture coordinates are projected on the face's dominant axis: uv = position × scale + offset.
    void setUvScale(const glm::vec2& scale, const glm::vec2& offset = glm::vec2(0.0f)) {
        uvScale_ = scale;
        uvOffset_ = offset;
    }

    // Starts the next mesh part (drawn with the next material). Empty parts are kept so that
    // part numbers stay fixed.
    void beginPart();
    std::size_t partCount() const { return parts_.size(); }

    // One flat triangle, counter-clockwise seen from its front. Degenerate ones are skipped.
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // The same, turned so its front faces `outward` (for shapes built from computed points).
    void triangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward);
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void quadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec3& outward);

    // Closed primitives in local space (before the transform).
    void box(const glm::vec3& center, const glm::vec3& size);
    // A box whose top is narrower: `topInset` m taken off each side of the top face (x and z).
    void taperedBox(const glm::vec3& center, const glm::vec3& size, const glm::vec2& topInset);
    // A prism along +Y from `baseCenter`: radius at the bottom and top (0 makes a cone), `segments` sides.
    void cylinder(const glm::vec3& baseCenter, float radiusBottom, float radiusTop, float height, int segments);
    // A cylinder along +X (wheels, axles, cans lying down).
    void cylinderX(const glm::vec3& center, float radius, float width, int segments);
    // A ring about +Y: `majorRadius` to the tube center, `minorRadius` of the tube.
    void torus(const glm::vec3& center, float majorRadius, float minorRadius, int majorSegments, int minorSegments);
    // A low-poly sphere (an icosahedron subdivided `detail` times, 0..3); `jitter` m pushes each
    // corner in or out at random (seeded) to make rocks.
    void sphere(const glm::vec3& center, float radius, int detail, float jitter = 0.0f, unsigned seed = 1);
    // A ramp wedge: floor at y = center.y - size.y/2, rising toward -Z to the full height.
    void wedge(const glm::vec3& center, const glm::vec3& size);
    // A side profile in the (z, y) plane swept across x = -halfWidth..halfWidth, with its edges
    // chamfered by `bevel` m on both sides (0: sharp). Concave profiles are fine.
    void extrudeProfile(const std::vector<glm::vec2>& profileZY, float halfWidth, float bevel = 0.0f);
    // A polygon in the (x, z) plane swept from y0 up to y1 (floors, hulls, arrows).
    void extrudeFloor(const std::vector<glm::vec2>& polygonXZ, float y0, float y1);
    // A straight tube between two points (roll cages, rails, poles): square-ish `segments`-gon.
    void strut(const glm::vec3& from, const glm::vec3& to, float radius, int segments = 6);

    // Copies another mesh (all its parts into the current part) through the transform.
    void append(const Mesh& mesh);

    std::size_t vertexCount() const { return vertices_.size(); }
    // The mesh built so far; the builder can go on afterwards.
    std::shared_ptr<Mesh> build(const std::string& name) const;

private:
    void emit(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    glm::vec2 uvFor(const glm::vec3& p, const glm::vec3& n) const;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> parts_;
    std::vector<glm::mat4> transforms_;
    glm::vec4 color_{1.0f};
    glm::vec2 uvScale_{1.0f};
    glm::vec2 uvOffset_{0.0f};
};

// Triangles of a simple polygon (either winding) by ear clipping, as index triples.
std::vector<std::array<int, 3>> triangulatePolygon(const std::vector<glm::vec2>& polygon);
// The polygon moved inward by `distance` (mitred corners); the winding is kept.
std::vector<glm::vec2> insetPolygon(const std::vector<glm::vec2>& polygon, float distance);
// Twice the signed area (positive when counter-clockwise).
float signedArea2(const std::vector<glm::vec2>& polygon);

}  // namespace engine
