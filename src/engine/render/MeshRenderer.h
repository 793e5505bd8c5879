// MeshRenderer: draws a mesh at its object's place with one material per mesh part.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials);

    // The mesh; nullptr draws nothing.
    std::shared_ptr<Mesh> mesh;
    // Material k draws mesh part k; parts past the list use the last material; an empty list
    // (or a null entry) draws with a plain white material.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;  // off for glow sheets and far decoration

    // The first material (nullptr when there is none).
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    void setMaterial(std::shared_ptr<Material> m);
    // The material drawing part `part` after the rules above (may be nullptr).
    const Material* materialFor(std::size_t part) const;
};

}  // namespace engine
