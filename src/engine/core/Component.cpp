/*
 * Reaches scene, engine and clock through the owning object, so the accessors need object_ set,
 * and turns enabling and timed calls into hooks and sequences.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
Time& Component::time() const { return engine().time(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The new flag is kept even where the hooks are skipped.
    if (!object_->activeInHierarchy() || object_->destroyRequested() || scene().building()) {
        return;
    }
    if (enabled) {
        scene().componentBecameActive(*this);
    } else if (enabledCalled_) {
        // Cleared first, so isActiveAndEnabled() already reads false inside onDisable.
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabledCalled_ && !destroyed_; }

void Component::startSequence(Sequence sequence) {
    if (!object_->activeInHierarchy() || object_->destroyRequested()) {
        Log::warn("core", "sequence not started on inactive object '{}'", object_->path());
        return;
    }
    scene().sequences().start(*this, std::move(sequence), engine().time().frameCount());
}

void Component::stopAllSequences() { scene().sequences().stopAll(*this); }

namespace {
// Both parameters are taken by value: they live in the coroutine frame, so fn survives the wait.
Sequence invokeAfter(std::function<void()> fn, double delay) {
    co_await seconds(delay);
    fn();
}
}  // namespace

// On an inactive object startSequence only logs a warning, and fn never runs.
void Component::invoke(std::function<void()> fn, double delay) { startSequence(invokeAfter(std::move(fn), delay)); }

}  // namespace engine
