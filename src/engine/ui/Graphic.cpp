/*
 * Collects a scene's visible graphics by a recursive walk from the roots, reading the flags afresh
 * on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return object().get<RectTransform>(); }

namespace {
void collect(const Object& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) {
        return;  // an inactive object hides its whole subtree
    }
    // Looked up at the first usable graphic and at most once per object, so objects without
    // graphics skip the search.
    RectTransform* rect = nullptr;
    bool rectLooked = false;
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) {
            continue;
        }
        if (!rectLooked) {
            rect = o.get<RectTransform>();
            rectLooked = true;
        }
        if (rect != nullptr) {
            out.push_back(g);
        }
    }
    // Children are visited even when this object has no RectTransform; only its own graphics are
    // left out.
    for (const Object* child : o.children()) {
        collect(*child, out);
    }
}
}  // namespace

std::vector<Graphic*> Graphic::inDrawOrder(const Scene& scene) {
    std::vector<Graphic*> out;
    for (const Object* root : scene.roots()) {
        collect(*root, out);
    }
    return out;
}

}  // namespace engine
