#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    bool ok = indices.size() % 3 == 0;
    for (std::uint32_t i : indices) {
        ok = ok && i < vertices.size();
    }
    if (!ok) {
        Log::error("physics", "mesh collider: {} indices for {} vertices do not form triangles; mesh left empty",
                   indices.size(), vertices.size());
        vertices.clear();
        indices.clear();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    markShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) {
    if (indices_.empty()) {
        return nullptr;
    }
    packed_.clear();
    packed_.reserve(vertices_.size() * 3);
    // The scale goes into the vertices: rescaling a built tree would build it twice.
    for (const glm::vec3& v : vertices_) {
        packed_.push_back(v.x * scale.x);
        packed_.push_back(v.y * scale.y);
        packed_.push_back(v.z * scale.z);
    }
    packedIndices_.assign(indices_.begin(), indices_.end());
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), packedIndices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), packed_.data(), static_cast<int>(3 * sizeof(float)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true, true);
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edgeInfo_.get());
    return shape;
}

}  // namespace engine
