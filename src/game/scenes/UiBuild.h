// UiBuild: the two building blocks every scene builder lays its widgets out with.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>

namespace game::ui {

// A widget at `pos` (local to the parent's reference point, px) of `size` px.
inline engine::Object& widget(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos,
                              glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::Object& o = s.createObject(name, parent);
    o.transform().setLocalPosition({pos.x, pos.y, 0.0f});
    o.add<engine::RectTransform>(size, pivot);
    return o;
}

// A coloured face for a widget; rounded panels by default.
inline engine::Image& fill(engine::Object& o, glm::vec4 c,
                           engine::Image::Shape shape = engine::Image::Shape::RoundedPanel, float radius = 14.0f) {
    auto& img = o.add<engine::Image>(c, shape);
    img.cornerRadius = radius;
    return img;
}

}  // namespace game::ui
