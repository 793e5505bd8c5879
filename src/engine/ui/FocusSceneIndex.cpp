/*
 * Keeps raw pointers to a scene's scopes, graphics and widgets in draw order, so that the queries
 * filter lists instead of walking the tree. The walks store candidates whatever their activity,
 * and each query tests the live flags. refresh has to run before the queries once the scene may
 * have changed, because the lists do not own what they point to.
 */
#include "engine/ui/FocusSceneIndex.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Depth-first, each object before its children: the draw order.
template <typename Visit>
void walk(Object& o, Visit& visit) {
    visit(o);
    for (Object* child : o.children()) {
        walk(*child, visit);
    }
}

// Shown this frame: an inactive or dying object hides its whole subtree, and both flags are
// carried down to the children, so the object's own flags say it.
bool shown(const Object& o) { return o.activeInHierarchy() && !o.destroyRequested(); }

}  // namespace

void FocusSceneIndex::clear() {
    scene_ = nullptr;
    scopes_.clear();
    graphics_.clear();
    selectablesOf_ = nullptr;
    selectables_.clear();
}

void FocusSceneIndex::refresh(const Scene& scene) {
    // Both must match: the same scene under a new version may have lost components the lists still
    // point to.
    if (scene_ == &scene && version_ == scene.structureVersion()) {
        return;
    }
    clear();
    scene_ = &scene;
    version_ = scene.structureVersion();
    auto visit = [this](Object& o) {
        // Scopes are taken before the RectTransform test, so a scope counts on an object without
        // one.
        if (auto* scope = o.get<FocusScope>()) {
            scopes_.push_back(scope);
        }
        if (o.get<RectTransform>() == nullptr) {
            return;
        }
        for (const auto& c : o.components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                graphics_.push_back(g);
            }
        }
    };
    for (Object* root : scene.roots()) {
        walk(*root, visit);
    }
}

FocusScope* FocusSceneIndex::topScope() const {
    // Searched from the back, since the last in draw order lies on top.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if ((*it)->object().activeInHierarchy() && (*it)->isActiveAndEnabled()) {
            return *it;
        }
    }
    return nullptr;
}

std::vector<Object*> FocusSceneIndex::selectablesUnder(FocusScope& scope) {
    // The widget list is keyed by its scope, not by being empty, so a scope without widgets is
    // walked once too; clear() resets the key, which makes a new shape walk again.
    if (selectablesOf_ != &scope) {
        selectables_.clear();
        selectablesOf_ = &scope;
        auto visit = [this](Object& o) {
            if (auto* selectable = o.get<Selectable>(); selectable != nullptr && o.get<RectTransform>() != nullptr) {
                selectables_.push_back({&o, selectable});
            }
        };
        walk(scope.object(), visit);
    }
    std::vector<Object*> out;
    for (const SelectableAt& s : selectables_) {
        if (s.object->activeInHierarchy() && s.selectable->isActiveAndEnabled() && s.selectable->interactable) {
            out.push_back(s.object);
        }
    }
    return out;
}

std::vector<Graphic*> FocusSceneIndex::graphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Graphic* g : graphics_) {
        if (shown(g->object()) && g->isActiveAndEnabled()) {
            out.push_back(g);
        }
    }
    return out;
}

}  // namespace engine
