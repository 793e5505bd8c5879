// MeshCollider: a static triangle mesh collider, the road surface of a track piece.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

struct btTriangleInfoMap;
class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

// Triangles never belong to a moving body: under a dynamic Rigidbody the mesh stays out of its
// compound and follows the object as a static shape (a warning is logged). Internal edges are
// smoothed, so boxes slide over the seams between triangles without catching.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Vertices in the object's local space (m) and three indices per triangle, counter-clockwise
    // seen from the solid side. Indices out of range or a count that is not a multiple of three
    // are logged and the mesh is left empty.
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // A digest of the shape Bullet was given (the tree's quantized nodes and the internal-edge
    // map, in their order), 0 before it is built: two builds of the same mesh agree exactly.
    std::uint64_t builtShapeDigest() const;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool isConcave() const override { return true; }
    std::size_t shapeWork() const override { return triangleCount(); }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<float> packed_;  // the vertices as Bullet reads them, kept alive with the shape
    std::vector<int> packedIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    std::unique_ptr<btTriangleInfoMap> edgeInfo_;
    btBvhTriangleMeshShape* built_ = nullptr;  // the shape made last, owned by the world's side
};

}  // namespace engine
