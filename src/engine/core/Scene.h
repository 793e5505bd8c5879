// Scene: owns every object, component and sequence of one loaded scene and runs their frame.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/SystemRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A per-scene service (the physics world, the drawing settings) created on first use and
// ended with the scene. The frame calls its hooks at fixed places.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per fixed step, after every fixedUpdate (the physics step and its contact events).
    virtual void fixedStep(Scene& /*scene*/, double /*dt*/) {}
    // At the end of the frame, after destroyed objects were removed.
    virtual void endFrame(Scene& /*scene*/) {}
    // Before an object is deleted (its components are still alive).
    virtual void objectDestroyed(Object& /*object*/) {}
};

class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // Creates an active object, as a root or under `parent`. A background build may fill its own
    // scene; once the scene is active, only the main thread may add to it.
    Object& createObject(std::string name, Object* parent = nullptr);
    const std::vector<Object*>& roots() const { return roots_; }

    // While a build is open, objects and components get no hooks; closing the outermost build
    // runs awake and onEnable on everything active, in creation order. Scene builders and prefab
    // instantiation use this so that hooks see fully wired fields. Every endBuild closes a
    // beginBuild (asserted), and no hook runs while a build is open.
    void beginBuild();
    void endBuild();
    bool building() const { return buildDepth_ > 0; }
    // True from the moment the scene manager made this the engine's active scene.
    bool isActive() const { return active_; }

    // Finds. Name and tag finds see active objects only; a path of names from a root sees
    // inactive ones too (as the console and the scene wiring need).
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* findPath(std::string_view path) const;
    template <typename T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (!c->destroyed_ && c->isActiveAndEnabled()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    template <typename T>
    T* findComponent() const {
        for (Component* c : components_) {
            if (!c->destroyed_ && c->isActiveAndEnabled()) {
                if (auto* t = dynamic_cast<T*>(c)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    // Every object, in creation order (inactive ones too).
    std::vector<Object*> allObjects() const;

    // Per-scene systems, made on first use and ended with the scene.
    template <typename T>
    T& system() {
        return systems_.get<T>(*this);
    }
    template <typename T>
    T* findSystem() const {
        return systems_.find<T>();
    }

    SequenceRunner& sequences() { return sequences_; }

    // Frame stages, called by the engine in this order.
    void runPendingStarts();
    void runFixedStep(double dt);
    void runUpdate();
    void runSequences(double gameDelta, double realDelta);
    void runLateUpdate();
    void runEndOfFrame();
    // Ends every object (onDisable, onDestroy) and every sequence; the scene is then empty.
    void unload();

    std::size_t objectCount() const { return objects_.size(); }
    // Goes up whenever the scene's shape changes: a component added, an object deleted or given
    // another parent. Lookups that cache what they found keep it while this stays the same.
    std::uint64_t structureVersion() const { return structureVersion_; }

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;  // marks the scene active

    void registerComponent(Component& component);
    void componentBecameActive(Component& component);
    void destroyNow(Object& object);

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> pendingDestroys_;
    SystemRegistry<SceneSystem, Scene> systems_;
    SequenceRunner sequences_;
    int buildDepth_ = 0;
    std::uint64_t nextCreationIndex_ = 0;
    std::uint64_t structureVersion_ = 0;
    bool unloading_ = false;
    // Written on the main thread only, before the scene is reachable from anywhere else.
    bool active_ = false;
};

}  // namespace engine
