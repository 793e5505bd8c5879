/*
 * Builds UI pieces in layers: widget() makes a positioned object, fill() gives it a face, label()
 * puts text on a widget of its own, and button() combines all three. The objects are created in
 * the scene, and callers get references to adjust further.
 */
#include "game/scenes/UiKit.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game::ui {

engine::Object& widget(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos,
                       glm::vec2 size, glm::vec2 pivot) {
    engine::Object& o = s.createObject(name, parent);
    o.transform().setLocalPosition({pos.x, pos.y, 0.0f});
    o.add<engine::RectTransform>(size, pivot);
    return o;
}

engine::Image& fill(engine::Object& o, glm::vec4 c, engine::Image::Shape shape, float radius) {
    auto& img = o.add<engine::Image>(c, shape);
    img.cornerRadius = radius;
    return img;
}

engine::Text& label(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos, glm::vec2 size,
                    const std::string& text, float fontSize, glm::vec4 c, bool bold, engine::Text::Alignment align) {
    engine::Object& o = widget(s, name, parent, pos, size);
    auto& t = o.add<engine::Text>(text, fontSize);
    t.color = c;
    t.bold = bold;
    t.alignment = align;
    // Lets a press on the text fall through to whatever lies behind it.
    t.raycastTarget = false;
    return t;
}

engine::Button& button(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& caption, glm::vec4 face, float fontSize, float maxCorner) {
    engine::Object& o = widget(s, name, parent, pos, size);
    // A 56 px high button gets corners of 16.8 px; one of 80 px would get 24 and is held at the
    // default limit of 22.
    fill(o, face, engine::Image::Shape::RoundedPanel, std::min(size.y * 0.3f, maxCorner));
    auto& b = o.add<engine::Button>();
    if (!caption.empty()) {
        label(s, "Label", &o, {0.0f, 0.0f}, size, caption, fontSize, palette::kText, true);
    }
    return b;
}

}  // namespace game::ui
