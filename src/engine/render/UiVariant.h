// UiVariant: which of the UI programs draws a quad, the cheapest one that covers its shape.
#pragma once

#include <cstddef>

namespace engine {

enum class UiShapeKind;

// A software rasteriser runs both sides of every branch in a shader, taken or not, so a glyph
// drawn by the one program for every shape would pay for the ellipse, the ring, the wheel and
// the radial fill. Each variant is the same source with only its own part compiled in.
enum class UiVariant {
    Glyph = 0,  // text: the color times the glyph's alpha
    Box = 1,    // rectangles and rounded panels, plain or cut horizontally or vertically
    Full = 2,   // anything: circles, rings, the wheel, radial fills
};

inline constexpr std::size_t kUiVariantCount = 3;

// The variant for a quad of `kind` with `fillDirection` (0 none, 1 horizontal, 2 vertical, 3 radial).
UiVariant uiVariantFor(UiShapeKind kind, int fillDirection);

}  // namespace engine
