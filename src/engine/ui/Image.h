// Image: a filled rectangle widget (panel, button face, bar, icon, steering wheel).
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// Plain data for the renderer, apart from the fill fraction, which keeps itself in 0..1.
class Image : public Graphic {
public:
    // How the renderer cuts the picture when the fill fraction is below 1.
    enum class FillDirection {
        Horizontal,  // from the left edge to the right
        Vertical,    // from the bottom edge up
        Radial,      // clockwise from the top, as a clock hand sweeps
    };
    // What the picture looks like where there is no texture.
    enum class Shape {
        Rectangle,      // a plain rectangle
        RoundedPanel,   // rectangle with rounded corners of `cornerRadius` (panels, buttons)
        Circle,         // an ellipse filling the rect (round buttons, knobs)
        Ring,           // an elliptic ring `ringWidth` thick (gauges)
        SteeringWheel,  // a wheel rim with spokes (the on-screen steering wheel)
    };

    Image() = default;
    explicit Image(glm::vec4 tint, Shape look = Shape::Rectangle) : shape(look) { color = tint; }

    FillDirection fillDirection = FillDirection::Horizontal;
    Shape shape = Shape::Rectangle;
    std::string texture;        // name of the texture drawn in the rect, tinted by `color`; empty: none
    // A picture of this image's own (made as the scene is built, say of a 3D model), drawn in
    // place of the named texture when set.
    std::shared_ptr<Texture> picture;
    float cornerRadius = 12.0f; // RoundedPanel corner radius, px before scale
    float ringWidth = 10.0f;    // Ring and SteeringWheel rim thickness, px before scale

    // The part drawn, 0 (nothing) to 1 (all); values outside are clamped, NaN reads as 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float fraction);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
