// Resources: named prefabs (builders or data files) instantiated into a scene.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Scene;

class Resources {
public:
    // A prefab builds its objects into `scene` under `parent` and returns the root it made,
    // or nullptr when it cannot (it logs why).
    using Prefab = std::function<Object*(Scene& scene, Object* parent)>;

    void registerPrefab(std::string name, Prefab prefab);
    bool has(std::string_view name) const;
    // Builds the named prefab; hooks run when it is complete. nullptr (and a log line) for an
    // unknown name or a prefab that fails.
    Object* instantiate(std::string_view name, Scene& scene, Object* parent = nullptr) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace engine
