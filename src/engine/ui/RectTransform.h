// RectTransform: a widget's rectangle on the screen, laid around its object's transform.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <array>

namespace engine {

// Screen space: UI pixels, (0,0) bottom-left, +x right, +y up. The reference point is the
// object's Transform world position (x, y; z is a depth the game may store, ignored by hit
// tests). The rectangle is `size` scaled by the Transform's lossy scale (x, y) and turned by its
// world rotation, placed so that `pivot` sits on the reference point.
class RectTransform : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) : size(size), pivot(pivot) {}

    glm::vec2 size{100.0f, 100.0f};  // width and height before scale, px
    glm::vec2 pivot{0.5f, 0.5f};     // the reference point inside the rect, 0..1 per axis, (0,0) bottom-left

    // The reference point on the screen, px.
    glm::vec2 position() const;
    // The lossy scale of the transform in x and y.
    glm::vec2 scale() const;
    // Width and height after scale, px (absolute values).
    glm::vec2 scaledSize() const;
    // The four screen corners after scale and rotation: bottom-left, top-left, top-right,
    // bottom-right of the unturned rect.
    std::array<glm::vec2, 4> worldCorners() const;
    // The middle of the rectangle on the screen, px (where the automation presses).
    glm::vec2 center() const;
    // True when the screen point lies in the rectangle, edges included. A rect of zero area
    // contains nothing.
    bool contains(glm::vec2 point) const;
    // The screen point in the rect's own axes: (0,0) at the bottom-left corner, (1,1) at the
    // top-right; outside the rect the values leave 0..1. (0,0) for a rect of zero area.
    glm::vec2 normalizedPoint(glm::vec2 point) const;
};

}  // namespace engine
