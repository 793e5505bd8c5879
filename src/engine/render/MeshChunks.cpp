/*
 * Cuts each part of a large mesh into runs of consecutive triangles with a bounding sphere each,
 * then picks the runs whose spheres meet the view. chunkMesh works from the mesh alone, so its
 * result can be kept while the mesh is unchanged; visibleRuns depends on the model matrix and the
 * frustum. Index order is kept throughout, which is what lets neighbours be joined again.
 */
#include "engine/render/MeshChunks.h"

#include <algorithm>

namespace engine {

namespace {

struct Box {
    glm::vec3 lo{0.0f}, hi{0.0f};
    // Without this flag the zero corners would pull the origin into every box.
    bool empty = true;
    void add(const glm::vec3& p) {
        lo = empty ? p : glm::min(lo, p);
        hi = empty ? p : glm::max(hi, p);
        empty = false;
    }
};

// Half the box's diagonal reaches all its corners: a 2 by 2 by 1 box has diagonal 3 and radius
// 1.5.
MeshChunk chunkOf(std::uint32_t first, std::uint32_t count, const Box& box) {
    return MeshChunk{first, count, (box.lo + box.hi) * 0.5f, glm::length(box.hi - box.lo) * 0.5f};
}

}  // namespace

std::vector<std::vector<MeshChunk>> chunkMesh(const Mesh& mesh) {
    const auto& indices = mesh.indices();
    const auto& vertices = mesh.vertices();
    if (indices.size() / 3 < kChunkedTriangles) {
        return {};
    }
    const glm::vec3 size = mesh.bounds().size();
    const float most = std::max({size.x, size.y, size.z}) * kChunkShare;
    std::vector<std::vector<MeshChunk>> parts;
    parts.reserve(mesh.parts().size());
    for (const SubMesh& part : mesh.parts()) {
        std::vector<MeshChunk>& chunks = parts.emplace_back();
        const std::uint32_t end = part.firstIndex + part.indexCount;
        std::uint32_t first = part.firstIndex;
        Box box;
        for (std::uint32_t i = part.firstIndex; i + 3 <= end; i += 3) {
            Box grown = box;
            for (std::uint32_t k = 0; k < 3; ++k) {
                grown.add(vertices[indices[i + k]].position);
            }
            const glm::vec3 extent = grown.hi - grown.lo;
            // The check for an empty box lets a triangle larger than the limit start a run instead
            // of closing one with no triangles.
            if (!box.empty && std::max({extent.x, extent.y, extent.z}) > most) {
                chunks.push_back(chunkOf(first, i - first, box));
                first = i;
                box = Box{};
                for (std::uint32_t k = 0; k < 3; ++k) {
                    box.add(vertices[indices[i + k]].position);
                }
            } else {
                box = grown;
            }
        }
        if (!box.empty) {
            chunks.push_back(chunkOf(first, end - first, box));
        }
    }
    return parts;
}

std::vector<IndexRun> visibleRuns(const std::vector<MeshChunk>& chunks, const glm::mat4& model, float scale,
                                  const Frustum& view) {
    std::vector<IndexRun> runs;
    for (const MeshChunk& c : chunks) {
        if (!view.intersectsSphere(glm::vec3(model * glm::vec4(c.center, 1.0f)), c.radius * scale)) {
            continue;
        }
        // Visible chunks 0..30 and 30..60 become one run of 60 indices; a hidden chunk between two
        // breaks the run.
        if (!runs.empty() && runs.back().firstIndex + runs.back().indexCount == c.firstIndex) {
            runs.back().indexCount += c.indexCount;
        } else {
            runs.push_back(IndexRun{c.firstIndex, c.indexCount});
        }
    }
    return runs;
}

}  // namespace engine
