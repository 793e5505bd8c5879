// MeshPicture: a small still picture of a mesh drawn on the CPU, for UI pictures made as a scene is built.
#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Mesh;

// How the mesh is looked at and lit: an orthographic view along `forward`, the mesh fitted to the
// picture with `margin` (a share of the side) left clear around it.
struct PictureView {
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 towardLight{-0.35f, 0.6f, 0.7f};
    glm::vec4 tint{1.0f};  // multiplied with the vertex colors, as a material's main color is
    float ambient = 0.35f;
    float margin = 0.06f;
};

// A size × size picture of `mesh` (sizes below 8 become 8): each triangle flat-shaded (both of its
// faces), hidden surfaces removed, edges smoothed by drawing at twice the size; transparent where
// the mesh is not. Needs no GL context, so builders on a worker thread and tests may call it.
std::shared_ptr<Texture> pictureOf(const Mesh& mesh, int size, const PictureView& view = {});

}  // namespace engine
