/*
 * Holds the material list of a mesh renderer, filled from one material or several, and picks the
 * entry for each mesh part.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    materials.push_back(std::move(material));
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::vector<std::shared_ptr<Material>> mats)
    : mesh(std::move(m)), materials(std::move(mats)) {}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

const Material* MeshRenderer::materialFor(std::size_t part) const {
    if (materials.empty()) {
        return nullptr;
    }
    // With two materials, part 5 gets min(5, 1) = 1; the empty check above keeps size() - 1 from
    // wrapping round.
    return materials[std::min(part, materials.size() - 1)].get();
}

}  // namespace engine
