// Material: how a surface is shaded; shared through std::shared_ptr, so painting one paints
// every renderer that holds it (the showroom car and the car in play).
#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(glm::vec4 mainColor, std::string name = {}) : name(std::move(name)), mainColor_(mainColor) {}

    std::string name;  // shown in log lines only

    // The main color (sRGB fractions 0..1, alpha 0..1), multiplied with the vertex colors and
    // the main texture.
    glm::vec4 color() const { return mainColor_; }
    void setColor(const glm::vec4& c) { mainColor_ = c; }

    // Named colors. "_Color" is the main color; "_EmissionColor" glows: it is added on top of
    // the lit color (its alpha is not used). Others are kept for the game's own use.
    void setColor(std::string_view property, const glm::vec4& c);
    // The named color, or `fallback` when it was never set.
    glm::vec4 getColor(std::string_view property, glm::vec4 fallback = glm::vec4(0.0f)) const;
    bool hasColor(std::string_view property) const;
    // The emission color, black while unset.
    glm::vec3 emission() const;

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }

    // Shading switches, set by scene builders.
    float gloss = 0.0f;          // specular highlight strength, 0 (matte) .. 1 (car paint)
    bool unlit = false;          // draws color × texture with no light, fog or shadow (sky props)
    bool transparent = false;    // alpha-blended after opaque surfaces, writes no depth
    bool doubleSided = false;    // draws back faces too (flags, thin sheets)
    bool castsShadows = true;    // false for water and glow sheets
    float wave = 0.0f;           // vertical wave amplitude, m (water surfaces), 0 = still

private:
    glm::vec4 mainColor_{1.0f};
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::shared_ptr<Texture> mainTexture_;
};

}  // namespace engine
