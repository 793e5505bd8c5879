// Handle: a reference to an object or component that reports when its target is gone.
#pragma once

#include "engine/core/Assert.h"

#include <memory>

namespace engine {

// Every object owns one token; its handles (and those of its components) watch it. Timed
// sequences keep handles, never raw pointers, across waits.
using AliveToken = std::shared_ptr<const bool>;

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, const AliveToken& token) : target_(target), token_(token) {}

    // The target, or nullptr once it has been destroyed (or for an empty handle).
    T* get() const { return token_.expired() ? nullptr : target_; }
    // Dereferencing an empty handle is a fault (check it, or use get()).
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }

    void reset() {
        target_ = nullptr;
        token_.reset();
    }

private:
    T* checked() const {
        T* target = get();
        SKYRAMP_ASSERT(target != nullptr, "dereferenced a handle whose target is gone or was never set");
        return target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace engine
