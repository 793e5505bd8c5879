// UiKit: the widgets, captions and buttons every scene builder lays its screens out with.
#pragma once

#include "engine/core/Fwd.h"
#include "engine/render/UiViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiPalette.h"

#include <glm/glm.hpp>

#include <string>

namespace game::ui {

// The UI space every screen is laid out in, in UI pixels; the window fits it.
inline constexpr float kWidth = engine::UiViewport::kUiWidth;
inline constexpr float kHeight = engine::UiViewport::kUiHeight;

// A widget at `pos` (local to the parent's reference point, px) of `size` px.
engine::Object& widget(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos,
                       glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});

// A colored face for a widget; rounded panels by default.
engine::Image& fill(engine::Object& o, glm::vec4 c, engine::Image::Shape shape = engine::Image::Shape::RoundedPanel,
                    float radius = 14.0f);

// A line of text in its own widget. It never takes the touch from the button it captions.
engine::Text& label(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos, glm::vec2 size,
                    const std::string& text, float fontSize, glm::vec4 c = palette::kText, bool bold = false,
                    engine::Text::Alignment align = engine::Text::Alignment::Center);

// A rounded button with a centered bold caption (child "Label", none when `caption` is empty). The
// face's corners round by 30 % of its height, at most `maxCorner` px.
engine::Button& button(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& caption, glm::vec4 face, float fontSize = 28.0f,
                       float maxCorner = 22.0f);

}  // namespace game::ui
