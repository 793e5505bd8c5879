// Object: a named node of a scene that carries a transform, components and children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Active itself, and active in the hierarchy when it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Object* parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: a root), keeping its local values.
    void setParent(Object* parent);
    std::size_t childCount() const { return children_.size(); }
    // Child number k, or nullptr when there is none.
    Object* child(std::size_t k) const { return k < children_.size() ? children_[k] : nullptr; }
    const std::vector<Object*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    // The direct or deeper child named `name` along a path "a/b/c" (inactive ones too).
    Object* findChild(std::string_view path) const;
    // The names from the scene root down to this object, joined by '/'.
    std::string path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    // Adds a component; its hooks follow the object's state (deferred while the scene builds).
    template <typename T, typename... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        owned->hooks_ = Component::frameHooksOf<T>();
        attach(std::move(owned));
        return ref;
    }

    // The first component of type T on this object, or nullptr.
    template <typename T>
    T* get() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object's or a descendant's first component of type T (inactive ones included).
    template <typename T>
    T* getInChildren() const {
        if (T* t = get<T>()) {
            return t;
        }
        for (Object* c : children_) {
            if (T* t = c->getInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object and its children for destruction at the end of the frame; their
    // sequences stop at once.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    Handle<Object> handle() { return Handle<Object>(this, alive_); }
    const AliveToken& aliveToken() const { return alive_; }

private:
    friend class Scene;

    void attach(std::unique_ptr<Component> component);
    void refreshHierarchyState();
    void activateComponents();
    void deactivateComponents();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    AliveToken alive_;
};

// A handle to a component that reports when its object is gone.
template <typename T>
Handle<T> handleOf(T& component) {
    return Handle<T>(&component, component.object().aliveToken());
}
template <typename T>
Handle<T> handleOf(T* component) {
    return component == nullptr ? Handle<T>() : handleOf(*component);
}

}  // namespace engine
