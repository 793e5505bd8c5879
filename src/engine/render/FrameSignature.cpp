/*
 * Hashes what a 3D stage or a UI picture is drawn from into one 64-bit number, to be compared with
 * that of another frame. stageSignature walks the object tree depth first, feeding meshes,
 * materials, cameras and lights into a FrameSignature, then adds the render settings and, if
 * something waves, the time. uiSignature does the same for vertices and batches. The hash is
 * chained, so the order of the add calls is part of the result.
 */
#include "engine/render/FrameSignature.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiGeometry.h"

namespace engine {

namespace {

// A missing texture counts as id 0 and version 0; otherwise the version lets an edit to the same
// texture change the hash.
void addTexture(FrameSignature& s, const std::shared_ptr<Texture>& texture) {
    s.add(texture ? texture->id() : 0);
    s.add(texture ? texture->version() : 0);
}

// `moves` is raised here and never cleared, so one waving material among the drawn parts is enough
// to make stageSignature add the time.
void addMaterial(FrameSignature& s, const Material* m, bool& moves) {
    s.add(m);
    if (m == nullptr) {
        return;
    }
    s.add(m->color());
    s.add(m->emission());
    addTexture(s, m->mainTexture());
    s.add(m->gloss);
    s.add(m->wave);
    // Packs the switches into one byte: unlit and doubleSided alone give 1 + 4 = 5.
    const std::uint8_t flags = (m->unlit ? 1 : 0) | (m->transparent ? 2 : 0) | (m->doubleSided ? 4 : 0) |
                               (m->castsShadows ? 8 : 0);
    s.add(flags);
    moves = moves || m->wave > 0.0f;
}

// An inactive object drops its whole subtree, so changes below it leave the hash alone.
void addObject(FrameSignature& s, const Object& o, bool& moves) {
    if (!o.activeInHierarchy()) {
        return;
    }
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
            if (!r->mesh) {
                continue;
            }
            s.add(r->mesh->id());
            s.add(r->mesh->version());
            s.add(r->transform().worldMatrix());
            s.add(r->castShadows);
            for (std::size_t p = 0; p < r->mesh->parts().size(); ++p) {
                addMaterial(s, r->materialFor(p), moves);
            }
        } else if (const auto* cam = dynamic_cast<const Camera*>(c.get())) {
            s.add(cam);
            s.add(cam->transform().worldMatrix());
            s.add(cam->fieldOfView);
            s.add(cam->nearClip);
            s.add(cam->farClip);
            s.add(cam->depth);
        } else if (const auto* l = dynamic_cast<const Light*>(c.get())) {
            s.add(l->direction());
            s.add(l->color);
            s.add(l->intensity);
            s.add(l->shadows);
        }
    }
    for (const Object* child : o.children()) {
        addObject(s, *child, moves);
    }
}

void addSettings(FrameSignature& s, const RenderSettings& rs) {
    for (const glm::vec3& c : {rs.skyTopColor, rs.skyHorizonColor, rs.skyBottomColor, rs.fogColor, rs.sunDirection,
                               rs.sunColor, rs.ambientSky, rs.ambientGround}) {
        s.add(c);
    }
    for (float f : {rs.fogStart, rs.fogEnd, rs.sunIntensity, rs.ambientIntensity, rs.shadowDistance,
                    rs.shadowStrength, rs.exposure}) {
        s.add(f);
    }
    s.add(rs.sunShadows);
}

}  // namespace

// Passing the running hash in as the seed makes each call continue the one before.
void FrameSignature::addBytes(const void* data, std::size_t size) { hash_ = fnv1a64(data, size, hash_); }

std::uint64_t stageSignature(const Scene& scene, double time) {
    FrameSignature s;
    bool moves = false;
    for (const Object* root : scene.roots()) {
        addObject(s, *root, moves);
    }
    if (const auto* rs = scene.findSystem<RenderSettings>()) {
        addSettings(s, *rs);
    }
    // Adding the time to a still scene would make each frame differ and defeat the comparison.
    if (moves) {
        s.add(time);
    }
    return s.value();
}

std::uint64_t uiSignature(const UiGeometry& geometry) {
    FrameSignature s;
    const auto& v = geometry.vertices();
    s.add(v.size());
    s.addBytes(v.data(), v.size() * sizeof(UiVertex));
    for (const UiBatch& b : geometry.batches()) {
        addTexture(s, b.texture);
        s.add(b.first);
        s.add(b.count);
    }
    return s.value();
}

}  // namespace engine
