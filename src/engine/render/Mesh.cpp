/*
 * Holds triangle geometry that is checked whenever it is set, so its indices stay inside the
 * vertex list. Constructors and setData pass through validate, which rebuilds the indices and
 * parts and then the bounds. A mesh made by later starts empty, and its first reader runs the
 * maker under a once flag and takes over the result.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

namespace {
// Starts at 1 and counts atomically, so meshes made on several threads still get different ids.
std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}
}  // namespace

// Validating an empty mesh gives it its one empty part, so parts() holds an entry from the start.
Mesh::Mesh() : id_(nextMeshId()) { validate(); }

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<SubMesh> parts) : id_(nextMeshId()) {
    setData(std::move(vertices), std::move(indices), std::move(parts));
}

std::shared_ptr<Mesh> Mesh::later(std::string name, std::function<std::shared_ptr<Mesh>()> make) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->pending_ = std::make_unique<Pending>();
    mesh->pending_->make = std::move(make);
    return mesh;
}

// Other threads reading meanwhile wait in call_once until the geometry is in place. If the maker
// throws, the flag stays unset and the next reader tries again.
void Mesh::makeNow() const {
    std::call_once(pending_->once, [this] {
        // Only this call writes, and the flag orders it before every other reader's return.
        auto& self = const_cast<Mesh&>(*this);
        if (std::shared_ptr<Mesh> mesh = pending_->make()) {
            // The maker may itself return a mesh made by later; its geometry must exist before it
            // is moved out. The moves empty that mesh, so it should not be one in use elsewhere.
            mesh->made();
            self.vertices_ = std::move(mesh->vertices_);
            self.indices_ = std::move(mesh->indices_);
            self.parts_ = std::move(mesh->parts_);
            self.bounds_ = mesh->bounds_;
        }
        // Counts up even when the maker returns null, which leaves the mesh empty with one empty
        // part.
        ++self.version_;
        pending_->make = nullptr;  // lets go of what the maker captured
    });
}

void Mesh::setData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<SubMesh> parts) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    parts_ = std::move(parts);
    validate();
    ++version_;
}

void Mesh::validate() {
    const std::size_t whole = indices_.size() - indices_.size() % 3;
    if (whole != indices_.size()) {
        Log::warn("render", "mesh '{}': {} indices is not whole triangles; the rest is dropped", name, indices_.size());
        indices_.resize(whole);
    }
    // Drop triangles that point past the vertex list, keeping the parts' ranges in step.
    std::vector<std::uint32_t> kept;
    kept.reserve(indices_.size());
    std::vector<SubMesh> parts = parts_;
    if (parts.empty()) {
        parts.push_back({0, static_cast<std::uint32_t>(indices_.size())});
    }
    std::size_t dropped = 0;
    std::vector<SubMesh> fixed;
    for (const SubMesh& p : parts) {
        // Starts where the kept indices end, so ranges close up: parts {0,6} and {6,3} become
        // {0,3} and {3,3} when the second triangle is dropped.
        SubMesh out{static_cast<std::uint32_t>(kept.size()), 0};
        const std::size_t begin = std::min<std::size_t>(p.firstIndex, indices_.size());
        // Clamped to the list and to whole triangles: with 9 indices, a part {3,7} covers 3 to 8,
        // and one starting at 12 is empty.
        const std::size_t end = std::min<std::size_t>(begin + p.indexCount - p.indexCount % 3, indices_.size());
        for (std::size_t i = begin; i + 3 <= end; i += 3) {
            const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
                ++dropped;
                continue;
            }
            kept.insert(kept.end(), {a, b, c});
            out.indexCount += 3;
        }
        // Empty parts are kept as well, or later parts would move to another material's index.
        fixed.push_back(out);
    }
    if (dropped > 0) {
        Log::warn("render", "mesh '{}': {} triangles point past its {} vertices and were dropped", name, dropped,
                  vertices_.size());
    }
    indices_ = std::move(kept);
    parts_ = std::move(fixed);
    refreshBounds();
}

void Mesh::refreshBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Seeded from a real vertex, since starting at zero would stretch the box to the origin.
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

}  // namespace engine
