/*
 * Runs the life of one scene, from creating objects and registering components through their frame
 * hooks to their removal. objects_ owns the objects and through them the components; the other
 * lists hold plain pointers, so they must be purged before the objects are deleted. Flags on each
 * component record which hooks have run and decide which may run next. Hooks can change the scene
 * while it is being walked, so the loops use indices, copies or swapped-out batches.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

// After an explicit unload this second call returns at once, because unloading_ stays set.
Scene::~Scene() { unload(); }

Object& Scene::createObject(std::string name, Object* parent) {
    SKYRAMP_ASSERT(!active_ || engine_.onMainThread(), "objects of the active scene are made on the main thread");
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    objects_.push_back(std::move(owned));
    object.parent_ = parent;
    (parent != nullptr ? parent->children_ : roots_).push_back(&object);
    // Set directly, without hooks: the new object has no components yet, and its own active flag
    // starts true, so the parent alone decides.
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    return object;
}

void Scene::beginBuild() { ++buildDepth_; }

void Scene::endBuild() {
    SKYRAMP_ASSERT(buildDepth_ > 0, "endBuild without a matching beginBuild");
    // With two builds open, the first endBuild lowers the depth to 1 and returns; the second
    // reaches 0 and runs the hooks.
    if (buildDepth_ == 0 || --buildDepth_ > 0) {
        return;
    }
    // Objects can be added by the hooks themselves; index so the walk sees them too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        // The walk covers the whole scene, not only what was just built. Components that were
        // already active are passed over by the awoken_ and enabledCalled_ checks in
        // componentBecameActive.
        if (o.activeInHierarchy_ && !o.destroyRequested_) {
            o.activateComponents();
        }
    }
}

void Scene::registerComponent(Component& component) {
    // Gives the order in which runPendingStarts sorts a batch.
    component.creationIndex_ = nextCreationIndex_++;
    ++structureVersion_;
    components_.push_back(&component);
    // hooks_ must be filled in before registration, as Object::add does, because it is read here
    // to choose the stage lists.
    if (component.hooks_.update) {
        updaters_.push_back(&component);
    }
    if (component.hooks_.fixedUpdate) {
        fixedUpdaters_.push_back(&component);
    }
    if (component.hooks_.lateUpdate) {
        lateUpdaters_.push_back(&component);
    }
}

void Scene::componentBecameActive(Component& c) {
    SKYRAMP_ASSERT(!building(), "no hook runs while the scene is being built");
    if (c.destroyed_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // awake may have switched off or destroyed its own object. onEnable is then skipped, and a
        // later activation goes straight to it because awoken_ stays set.
        if (!c.object_->activeInHierarchy_ || c.object_->destroyRequested_) {
            return;
        }
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
        // onEnable runs at each activation, but startQueued_ stays set until start has run, so
        // switching off and on before that does not queue the component twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    }
}

Object* Scene::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) {
            out.push_back(o.get());
        }
    }
    return out;
}

Object* Scene::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // For "/Hud/Bar/Fill" the root name is "Hud" and the rest "Bar/Fill". Roots may share a name,
    // so one without the rest of the path does not end the search.
    for (Object* root : roots_) {
        if (!root->destroyRequested_ && root->name_ == rootName) {
            if (Object* found = root->findChild(rest)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<Object*> Scene::allObjects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        out.push_back(o.get());
    }
    return out;
}

void Scene::runPendingStarts() {
    // Starts can create components whose starts are due before the first update as well.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        // Swapping empties the queue, so components enabled by a start hook collect for the next
        // pass instead of growing the vector being walked.
        batch.swap(pendingStarts_);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
        std::vector<Component*> waiting;
        bool ranAny = false;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) {
                continue;
            }
            if (!c->enabledCalled_) {
                waiting.push_back(c);  // deactivated before its start: it starts when shown again
                continue;
            }
            c->started_ = true;
            c->startQueued_ = false;
            c->start();
            ranAny = true;
        }
        pendingStarts_.insert(pendingStarts_.end(), waiting.begin(), waiting.end());
        // Without a start in this pass only waiting components are left, and another pass would
        // find the same ones without end.
        if (!ranAny) {
            break;
        }
        // Ends the loop when what is left is waiting or the queue is empty. With three queued and
        // one of them disabled, the first pass runs two starts and stops here with one kept for a
        // later frame.
        if (std::all_of(pendingStarts_.begin(), pendingStarts_.end(), [](Component* c) { return !c->enabledCalled_; })) {
            break;
        }
    }
}

void Scene::runFixedStep(double dt) {
    // Taken before the loop, so components that a hook registers lie past the count and are not
    // visited in this pass. The index stays valid when push_back moves the storage.
    const std::size_t count = fixedUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = fixedUpdaters_[i];
        // Read just before the call, so a component that an earlier hook in this pass disabled is
        // skipped. The started_ test keeps update hooks from running before start.
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) {
            c->fixedUpdate();
        }
    }
    const auto& systems = systems_.inOrder();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->fixedStep(*this, dt);
    }
}

void Scene::runUpdate() {
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) {
            c->update();
        }
    }
}

void Scene::runSequences(double gameDelta, double realDelta) {
    sequences_.resume(engine_.time().frameCount(), gameDelta, realDelta);
}

void Scene::runLateUpdate() {
    const std::size_t count = lateUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) {
            c->lateUpdate();
        }
    }
}

// Runs the last hooks for a whole subtree but deletes nothing. The component flags keep a second
// visit from repeating onDisable or onDestroy.
void Scene::destroyNow(Object& object) {
    ++structureVersion_;
    // Children first: a parent's onDestroy may still look at its children, so only hooks run
    // here, deletion happens below in one pass.
    for (Object* child : std::vector<Object*>(object.children_)) {
        destroyNow(*child);
    }
    for (auto& c : object.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    // A separate pass, so that onDisable has been dealt with for the whole object before the first
    // onDestroy. A component that never awoke gets no onDestroy, but is still marked for removal.
    for (auto& c : object.components_) {
        if (c->awoken_ && !c->destroyed_) {
            c->onDestroy();
        }
        c->destroyed_ = true;
    }
    for (SceneSystem* s : systems_.inOrder()) {
        s->objectDestroyed(object);
    }
}

void Scene::runEndOfFrame() {
    if (!pendingDestroys_.empty()) {
        // An onDestroy hook may destroy further objects. They land in the emptied queue and are
        // handled in the same frame.
        while (!pendingDestroys_.empty()) {
            std::vector<Object*> batch;
            batch.swap(pendingDestroys_);
            for (Object* o : batch) {
                destroyNow(*o);
                // The parent may live on, so the object leaves its list before it is deleted;
                // otherwise a dangling pointer would stay there.
                auto& list = o->parent_ != nullptr ? o->parent_->children_ : roots_;
                std::erase(list, o);
                o->parent_ = nullptr;
            }
        }
        auto gone = [](const Component* c) { return c->destroyed_; };
        // The predicate reads the components, so these lists must be purged while the objects that
        // own them still exist.
        std::erase_if(components_, gone);
        std::erase_if(updaters_, gone);
        std::erase_if(fixedUpdaters_, gone);
        std::erase_if(lateUpdaters_, gone);
        std::erase_if(pendingStarts_, [](const Component* c) { return c->destroyed_; });
        // Deleting objects deletes their components; every handle to them now reads empty.
        std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyRequested_; });
    }
    const auto& systems = systems_.inOrder();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->endFrame(*this);
    }
}

void Scene::unload() {
    if (unloading_) {
        return;
    }
    // Set before any hook runs, so that a hook which calls unload again returns at once.
    unloading_ = true;
    sequences_.clear();
    // Walks a copy, because hooks may add or move roots.
    for (Object* root : std::vector<Object*>(roots_)) {
        root->destroyRequested_ = true;
        std::vector<Object*> stack{root};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            // The subtree is marked before its hooks run, so a destroy() from one of them on an
            // object in it returns early, and setActive there only stores the flag.
            o->destroyRequested_ = true;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
        destroyNow(*root);
    }
    sequences_.clear();  // hooks above may have started some
    pendingStarts_.clear();
    pendingDestroys_.clear();
    // The plain pointers go before the objects they point into are freed.
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    lateUpdaters_.clear();
    roots_.clear();
    // Objects before systems: a component may still talk to its scene system as it dies.
    objects_.clear();
    systems_.clear();
}

}  // namespace engine
