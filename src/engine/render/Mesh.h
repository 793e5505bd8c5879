// Mesh: triangle geometry kept on the CPU; the GL renderer uploads it lazily at its first draw.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};      // object space, m
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    glm::vec4 color{1.0f};         // sRGB tint and alpha, each 0..1; multiplied with the material
    glm::vec2 uv{0.0f};            // texture coordinates, repeat outside 0..1
};

// A range of the index list drawn with one material (the renderer's material k draws part k).
struct SubMesh {
    std::uint32_t firstIndex = 0;  // into indices()
    std::uint32_t indexCount = 0;  // a multiple of 3
};

struct Bounds {
    glm::vec3 min{0.0f};  // m
    glm::vec3 max{0.0f};  // m
    glm::vec3 size() const { return max - min; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
};

class Mesh {
public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<SubMesh> parts = {});

    // A mesh whose geometry `make` builds the first time anything reads it (the renderer at its
    // first draw, a collider, a test), on whichever thread reads first, once. Geometry that only
    // shows (the sea, the rim styles a car does not wear) then costs nothing in a run that never
    // draws, such as a headless validation.
    static std::shared_ptr<Mesh> later(std::string name, std::function<std::shared_ptr<Mesh>()> make);

    std::string name;  // shown in log lines only

    const std::vector<Vertex>& vertices() const { made(); return vertices_; }
    const std::vector<std::uint32_t>& indices() const { made(); return indices_; }
    // Never empty: a mesh made without parts is one part over all indices.
    const std::vector<SubMesh>& parts() const { made(); return parts_; }
    std::size_t triangleCount() const { made(); return indices_.size() / 3; }

    // Replaces the geometry. Indices past the vertex list are dropped (with a log line) so that
    // a faulty builder can never make the GPU read out of bounds.
    void setData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<SubMesh> parts = {});

    // Rewrites the vertices in place, their count and the indices unchanged, for geometry that
    // changes every frame without allocating (skid marks): `edit` gets the list, then the bounds
    // and the version follow.
    template <typename Edit>
    void editVertices(Edit&& edit) {
        made();
        edit(std::span<Vertex>(vertices_));
        refreshBounds();
        ++version_;
    }

    const Bounds& bounds() const { made(); return bounds_; }

    // A process-wide unique id and a counter of changes, so the renderer knows when to upload.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { made(); return version_; }

private:
    // What a mesh made `later` runs at its first read; set at its birth and never cleared, so
    // reading the pointer needs no lock, and the flag makes the first reader the only maker.
    struct Pending {
        std::once_flag once;
        std::function<std::shared_ptr<Mesh>()> make;
    };
    void made() const {
        if (pending_) {
            makeNow();
        }
    }
    void makeNow() const;
    void validate();
    void refreshBounds();

    std::unique_ptr<Pending> pending_;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> parts_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
