/*
 * Keeps builder functions by name and runs them inside a scene build, so that hooks wait for the
 * finished prefab. Registering a name again replaces its builder, and names come out sorted
 * because the map is ordered.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Resources::registerPrefab(std::string name, Prefab prefab) { prefabs_[std::move(name)] = std::move(prefab); }

bool Resources::has(std::string_view name) const { return prefabs_.find(name) != prefabs_.end(); }

Object* Resources::instantiate(std::string_view name, Scene& scene, Object* parent) const {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
        Log::error("resources", "no resource named '{}'", name);
        return nullptr;
    }
    scene.beginBuild();
    Object* root = it->second(scene, parent);
    // Closed even when the builder returned nullptr, to keep the depth balanced. Inside an outer
    // build the hooks wait for that one to close.
    scene.endBuild();
    if (root == nullptr) {
        Log::error("resources", "resource '{}' could not be built", name);
    }
    return root;
}

std::vector<std::string> Resources::names() const {
    std::vector<std::string> out;
    for (const auto& [name, prefab] : prefabs_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
