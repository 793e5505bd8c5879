/*
 * Builds one car as a tree of scene objects: a root holding the body and four wheels, with the
 * tyre and all rim styles on a child of each wheel. One set of rim meshes serves all four wheels,
 * and activity flags pick the style shown. The result holds plain pointers into the scene, usable
 * only while those objects exist.
 */
#include "game/content/CarVisual.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/constants.hpp>

namespace game {

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Object;
using engine::Scene;

CarVisual addCarVisual(Scene& scene, Object* parent, const CarModel& model, const CarMaterials& materials, int rimStyle,
                       const std::array<std::shared_ptr<Material>, kRimStyleCount>* rimMaterials) {
    CarVisual v;
    v.root = &scene.createObject(model.name, parent);
    v.body = &scene.createObject("Body", v.root);
    v.body->add<MeshRenderer>(model.body, std::vector<std::shared_ptr<Material>>{materials.body, materials.trim, materials.lights});
    static const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const CarDimensions& d = model.dimensions;
    std::array<std::shared_ptr<Mesh>, kRimStyleCount> rims;
    // The lambda copies the dimensions, although d is a reference, so a mesh made later doesn't
    // depend on the model still existing.
    for (int s = 0; s < kRimStyleCount; ++s) {
        // Made when first drawn: a car shows one of its styles, and a run that never draws none.
        rims[static_cast<std::size_t>(s)] = Mesh::later("rim", [s, d] { return rimModel(s, d.wheelRadius, d.wheelWidth); });
    }
    for (int w = 0; w < 4; ++w) {
        Object& wheel = scene.createObject(kWheelNames[w], v.root);
        wheel.transform().setLocalPosition(d.wheelPositions[static_cast<std::size_t>(w)]);
        // The half turn goes on this child, leaving the wheel's own axes alike on both sides for
        // spin and steering.
        Object& spin = scene.createObject("Tyre", &wheel);
        // Left wheels face the other way so their rims look outward.
        if (w % 2 == 0) {
            spin.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        }
        spin.add<MeshRenderer>(model.tyre, materials.tyre);
        Object& holder = scene.createObject("Rims", &spin);
        for (int s = 0; s < kRimStyleCount; ++s) {
            Object& rim = scene.createObject("Rim" + std::to_string(s), &holder);
            // A null array or a null entry falls back to the shared rim material; the array is
            // tested before it is dereferenced.
            std::shared_ptr<Material> m = rimMaterials != nullptr && (*rimMaterials)[static_cast<std::size_t>(s)]
                                              ? (*rimMaterials)[static_cast<std::size_t>(s)]
                                              : materials.rim;
            rim.add<MeshRenderer>(rims[static_cast<std::size_t>(s)], m);
            rim.setActive(s == rimStyle);
        }
        v.wheels[static_cast<std::size_t>(w)] = &wheel;
        v.rimHolders[static_cast<std::size_t>(w)] = &holder;
    }
    return v;
}

}  // namespace game
