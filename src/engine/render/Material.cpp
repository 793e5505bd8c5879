/*
 * Routes the name "_Color" to a field of its own and every other name to a map, so both setColor
 * overloads change the same main color.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
}  // namespace

void Material::setColor(std::string_view property, const glm::vec4& c) {
    if (property == kMainColor) {
        mainColor_ = c;
        return;
    }
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        // The map compares string views directly, so a std::string is built only for a new name.
        colors_.emplace(std::string(property), c);
    } else {
        it->second = c;
    }
}

glm::vec4 Material::getColor(std::string_view property, glm::vec4 fallback) const {
    if (property == kMainColor) {
        return mainColor_;
    }
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool Material::hasColor(std::string_view property) const {
    // True for "_Color" even if it was never set, as the main color always has a value.
    return property == kMainColor || colors_.find(property) != colors_.end();
}

glm::vec3 Material::emission() const { return glm::vec3(getColor(kEmissionColor)); }

}  // namespace engine
