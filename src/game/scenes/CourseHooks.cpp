/*
 * Keeps decorators in a map by kind and runs the matching one on a built item.
 */
#include "game/scenes/CourseHooks.h"

#include <utility>

namespace game {

void CourseDecorators::set(std::string kind, ItemDecorator decorator) {
    if (decorator) {
        // Empty functions are never stored, so decorate() can call what find() returns after a
        // null check alone.
        decorators_[std::move(kind)] = std::move(decorator);
    } else {
        decorators_.erase(kind);
    }
}

const ItemDecorator* CourseDecorators::find(std::string_view kind) const {
    auto it = decorators_.find(kind);
    return it == decorators_.end() ? nullptr : &it->second;
}

void CourseDecorators::decorate(std::string_view kind, engine::Object& item, const nlohmann::json& json) const {
    if (const ItemDecorator* d = find(kind)) {
        (*d)(item, json);
    }
}

}  // namespace game
