/*
 * Passes changes of activity, parent and life down the object tree and turns them into component
 * hooks. setActive and setParent both end in refreshHierarchyState, which goes on to the children
 * only when the effective state has changed. Activation hooks run through the scene, which owns
 * the objects and the list of roots. destroy only marks and queues; the scene runs the last hooks
 * and deletes at the end of the frame.
 */
#include "engine/core/Object.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Object::Object(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this), alive_(std::make_shared<const bool>(true)) {}

Object::~Object() = default;

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyRequested_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    refreshHierarchyState();
}

void Object::refreshHierarchyState() {
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // An unchanged state ends the walk, since the children depend on this value alone. Switching
    // on a child of an inactive parent gives now = false, equal to the stored false, so no hook
    // runs.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        // During a build only the flag changes; the outermost endBuild activates the components
        // later.
        if (!scene_.building()) {
            activateComponents();
        }
    } else {
        deactivateComponents();
    }
    // Hooks may re-parent or add children, so walk a copy.
    const std::vector<Object*> children = children_;
    for (Object* child : children) {
        // A child that a hook moved away was already refreshed by setParent under its new parent.
        if (child->parent_ == this) {
            child->refreshHierarchyState();
        }
    }
}

void Object::activateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Checked before each component, because the hook of an earlier one may have switched off
        // or destroyed this object.
        if (!activeInHierarchy_ || destroyRequested_) {
            return;
        }
        scene_.componentBecameActive(*components_[i]);
    }
}

void Object::deactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        scene_.sequences().stopAll(c);
        if (c.enabledCalled_) {
            // Cleared before the hook, so that a nested deactivation cannot run onDisable twice.
            c.enabledCalled_ = false;
            c.onDisable();
        }
    }
}

void Object::setParent(Object* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (Object* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // parent_ selects the list that holds this object, so the removal must come before parent_
    // changes.
    auto& oldList = parent_ != nullptr ? parent_->children_ : scene_.roots_;
    std::erase(oldList, this);
    parent_ = parent;
    (parent_ != nullptr ? parent_->children_ : scene_.roots_).push_back(this);
    ++scene_.structureVersion_;
    refreshHierarchyState();
}

std::size_t Object::siblingIndex() const {
    const auto& list = parent_ != nullptr ? parent_->children_ : scene_.roots_;
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

Object* Object::findChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" finds the same child as "a/b". An empty path returns
        // this object itself, which Scene::findPath relies on.
        if (part.empty()) {
            continue;
        }
        const Object* next = nullptr;
        for (const Object* c : current->children_) {
            if (!c->destroyRequested_ && c->name_ == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Object*>(current);
}

std::string Object::path() const {
    std::string out = name_;
    for (const Object* p = parent_; p != nullptr; p = p->parent_) {
        out = p->name_ + "/" + out;
    }
    return out;
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    scene_.registerComponent(c);
    if (activeInHierarchy_ && !destroyRequested_ && !scene_.building()) {
        scene_.componentBecameActive(c);
    }
}

void Object::destroy() {
    if (destroyRequested_) {
        return;
    }
    // Only the top of the subtree is queued; the descendants are marked below and reached by the
    // recursion in destroyNow.
    scene_.pendingDestroys_.push_back(this);
    // Stop this subtree's sequences now: nothing of a dying object may run again.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            scene_.sequences().stopAll(*c);
        }
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

}  // namespace engine
