// MeshChunks: a large mesh's triangles cut, in their own order, into runs that each lie in a small
// box, so that the renderer draws only the runs in view. The sea of a course is tens of thousands
// of triangles of which a few hundred lie in front of the camera; every triangle drawn costs a
// software rasteriser's vertex stage, on the main thread, whether it is seen or not.
#pragma once

#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// Consecutive triangles of one part within a small box; a bounding sphere in mesh space.
struct MeshChunk {
    std::uint32_t firstIndex = 0;  // into the mesh's indices
    std::uint32_t indexCount = 0;  // a multiple of 3
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// A range of indices to draw in one call.
struct IndexRun {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool operator==(const IndexRun&) const = default;
};

// Meshes with fewer triangles are drawn whole: testing their pieces would cost more than it saves.
inline constexpr std::size_t kChunkedTriangles = 8192;
// A run's box is at most this share of the mesh's largest side on every axis.
inline constexpr float kChunkShare = 1.0f / 16.0f;

// Per part of `mesh`, its runs, in index order and covering the part exactly; empty (no runs for
// any part) when the mesh has fewer than kChunkedTriangles triangles.
std::vector<std::vector<MeshChunk>> chunkMesh(const Mesh& mesh);

// The chunks of a part whose spheres, placed by `model` (scaled by at most `scale`), are in
// `view`, with neighbours in the index buffer joined into one run. Never leaves out a triangle
// that can be seen: a chunk is dropped only when its sphere lies wholly outside the view.
std::vector<IndexRun> visibleRuns(const std::vector<MeshChunk>& chunks, const glm::mat4& model, float scale,
                                  const Frustum& view);

}  // namespace engine
