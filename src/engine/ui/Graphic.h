// Graphic: the drawable part of a widget (color, hit-test flag); Image and Text build on it.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class RectTransform;
class Scene;

// A graphic is drawn, and hit by pointers, inside the RectTransform of its object; one without
// a RectTransform is neither drawn nor hit. Only active and enabled graphics count.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};      // RGBA, 0..1 each; alpha is the opacity
    bool raycastTarget = true;  // pointers can hit it (and it hides what lies beneath)

    // The RectTransform on this graphic's object, or nullptr.
    RectTransform* rectTransform() const;

    // Every active, enabled graphic of the scene that has a RectTransform, in draw order: a
    // depth-first walk of the roots in order, each object before its children, children in
    // child order, graphics of one object in component order. Later means drawn on top; the
    // event system hits the last one under a pointer. The renderer draws in this order.
    static std::vector<Graphic*> inDrawOrder(const Scene& scene);
};

}  // namespace engine
