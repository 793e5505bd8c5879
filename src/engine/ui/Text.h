// Text: a text label widget ("\n" starts a new line).
#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace engine {

// Plain data for the renderer: it lays the text out inside the object's RectTransform,
// centered vertically, in DejaVu Sans (bold: DejaVu Sans Bold), tinted by `color`.
class Text : public Graphic {
public:
    enum class Alignment { Left, Center, Right };

    Text() = default;
    explicit Text(std::string text, float fontSize = 24.0f) : text(std::move(text)), fontSize(fontSize) {}

    std::string text;                        // UTF-8
    float fontSize = 24.0f;                  // glyph height, px before scale
    Alignment alignment = Alignment::Center; // horizontal placement in the rect
    bool bold = false;
};

}  // namespace engine
