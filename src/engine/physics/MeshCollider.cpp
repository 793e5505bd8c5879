/*
 * Turns a triangle list into a Bullet tree shape with internal edge data, and can hash the result.
 * setMesh checks and stores the source; makeShape packs a scaled copy into member arrays that
 * Bullet reads in place, so they must live as long as the shape. builtShapeDigest reads through
 * built_, which does not own the shape and is valid only while that shape exists.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    // An empty index list passes this check; makeShape then returns nullptr for it.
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
    // Cleared first, so that an emptied mesh gives digest 0 instead of reading an earlier shape.
    built_ = nullptr;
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
    // The two flags ask for quantized bounds and for the tree to be built now; the digest reads
    // those quantized nodes.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true, true);
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    // The shape keeps only a pointer to the edge map, so edgeInfo_ has to stay alive with it.
    btGenerateInternalEdgeInfo(shape.get(), edgeInfo_.get());
    built_ = shape.get();
    return shape;
}

std::uint64_t MeshCollider::builtShapeDigest() const {
    if (built_ == nullptr || edgeInfo_ == nullptr) {
        return 0;
    }
    // Each call is seeded with the previous result, so the order of nodes, subtrees and edges
    // counts as well as their contents.
    std::uint64_t hash = kFnv1aSeed;
    btQuantizedBvh& tree = *built_->getOptimizedBvh();
    const QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
    for (int i = 0; i < nodes.size(); ++i) {
        hash = fnv1a64(&nodes[i], sizeof nodes[i], hash);
    }
    // Field by field: a subtree's padding is left unset.
    const BvhSubtreeInfoArray& subtrees = tree.getSubtreeInfoArray();
    for (int i = 0; i < subtrees.size(); ++i) {
        const btBvhSubtreeInfo& t = subtrees[i];
        hash = fnv1a64(t.m_quantizedAabbMin, sizeof t.m_quantizedAabbMin, hash);
        hash = fnv1a64(t.m_quantizedAabbMax, sizeof t.m_quantizedAabbMax, hash);
        hash = fnv1a64(&t.m_rootNodeIndex, sizeof t.m_rootNodeIndex, hash);
        hash = fnv1a64(&t.m_subtreeSize, sizeof t.m_subtreeSize, hash);
    }
    const btTriangleInfoMap& edges = *edgeInfo_;
    for (int i = 0; i < edges.size(); ++i) {
        const int key = edges.getKeyAtIndex(i).getUid1();
        const btTriangleInfo& info = *edges.getAtIndex(i);
        hash = fnv1a64(&key, sizeof key, hash);
        for (const btScalar angle : {info.m_edgeV0V1Angle, info.m_edgeV1V2Angle, info.m_edgeV2V0Angle}) {
            hash = fnv1a64(&angle, sizeof angle, hash);
        }
        hash = fnv1a64(&info.m_flags, sizeof info.m_flags, hash);
    }
    return hash;
}

}  // namespace engine
