// SystemRegistry: the systems of one owner (the engine or a scene), one per type, made on first use.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// `Base` is the systems' common base class; each system is constructed from a reference to `Owner`.
// The owner's frame walks `inOrder()`, which is creation order, so hooks run in a fixed order.
template <typename Base, typename Owner>
class SystemRegistry {
public:
    template <typename T>
    T* find() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The system of type T, made now (from `owner`) if there is none yet.
    template <typename T>
    T& get(Owner& owner) {
        if (T* found = find<T>()) {
            return *found;
        }
        auto owned = std::make_unique<T>(owner);
        T& ref = *owned;
        order_.push_back(owned.get());
        systems_.emplace(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }

    const std::vector<Base*>& inOrder() const { return order_; }

    void clear() {
        order_.clear();
        systems_.clear();
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<Base>> systems_;
    std::vector<Base*> order_;
};

}  // namespace engine
