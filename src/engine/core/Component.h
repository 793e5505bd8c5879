// Component: a behaviour attached to an object; the engine calls its hooks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Object;
class Transform;
class Scene;
class Engine;
class Time;
class Collider;
struct Collision;
struct PointerEvent;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks, all optional. Frame order: UI events, then fixed steps (fixedUpdate, physics, contact
    // events), then pending starts and update, then sequences resume, then lateUpdate, drawing, and
    // at the end of the frame destroys and scene changes.

    // Once, the first time the object is active in the hierarchy, before onEnable.
    virtual void awake() {}
    // Each time the component becomes active and enabled.
    virtual void onEnable() {}
    // Once, before the first fixedUpdate or update, in creation order among pending components.
    virtual void start() {}
    // Every frame while active and enabled.
    virtual void update() {}
    // Every fixed step (0.02 s of game time) while active and enabled, before the physics step.
    virtual void fixedUpdate() {}
    // Every frame after sequences have resumed; cameras follow their targets here.
    virtual void lateUpdate() {}
    // Each time the component stops being active and enabled.
    virtual void onDisable() {}
    // Once, when the object is destroyed (or its scene ends).
    virtual void onDestroy() {}

    // Contact events, after each physics step, to components of both objects.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    // A solid contact that goes on, each step from the one after its enter, with this step's contacts.
    virtual void onCollisionStay(const Collision& /*collision*/) {}

    // Pointer events routed by the UI event system to the widget under the pointer.
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
    virtual void onBeginDrag(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    virtual void onEndDrag(const PointerEvent& /*event*/) {}

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;

    // A disabled component gets no update and no fixedUpdate; its object stays as it is.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a timed sequence at once; it ends when it finishes, on stopAllSequences, when the
    // object is deactivated or destroyed, and with the scene.
    void startSequence(Sequence sequence);
    void stopAllSequences();
    // Runs `fn` once after `delay` seconds of game time (a sequence, so it ends like one).
    void invoke(std::function<void()> fn, double delay);

    std::uint64_t creationIndex() const { return creationIndex_; }

    // Which per-frame hooks a component type overrides; the scene calls only those (most course
    // items and widgets have none, and a scene holds hundreds of them). A hook the type hides
    // from outside counts as overridden.
    struct FrameHooks {
        bool update = true;
        bool fixedUpdate = true;
        bool lateUpdate = true;
    };
    template <typename T>
    static constexpr FrameHooks frameHooksOf() {
        FrameHooks h;
        if constexpr (requires { &T::update; }) {
            h.update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        }
        if constexpr (requires { &T::fixedUpdate; }) {
            h.fixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        }
        if constexpr (requires { &T::lateUpdate; }) {
            h.lateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        }
        return h;
    }

private:
    friend class Object;
    friend class Scene;

    Object* object_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    FrameHooks hooks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;
};

}  // namespace engine
