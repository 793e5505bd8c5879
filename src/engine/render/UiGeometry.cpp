/*
 * Flattens a scene's UI into one vertex list and a list of batches that index ranges of it. A
 * build walks the object tree depth first, turns each rectangle into a centre, two axes and half
 * sizes in window pixels, and lets images, texts and sliders emit quads in that frame. Every quad
 * ends in the same push step, which extends the last batch or opens a new one. List order is paint
 * order, so parents come before children, and shadows and focus rings before what they lie under.
 */
#include "engine/render/UiGeometry.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
glm::vec4 applyTint(const glm::vec4& color, const glm::vec4& tint, bool disabled) {
    glm::vec4 c = color * tint;
    if (disabled) {
        // Disabled controls lose most of their color, so they read as off at a glance.
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // Pure red (1, 0, 0) has grey 0.3 and becomes (0.58, 0.18, 0.18); alpha is kept.
        c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), 0.6f), c.a);
    }
    return c;
}
}  // namespace

UiFrame UiGeometry::frameOf(const RectTransform& rect, const UiViewport& viewport) {
    const std::array<glm::vec2, 4> c = rect.worldCorners();  // BL, TL, TR, BR in UI px
    const glm::vec2 bl = viewport.uiToWindowBottomLeft(c[0]);
    const glm::vec2 tl = viewport.uiToWindowBottomLeft(c[1]);
    const glm::vec2 br = viewport.uiToWindowBottomLeft(c[3]);
    UiFrame f;
    const glm::vec2 ex = br - bl, ey = tl - bl;
    const float w = glm::length(ex), h = glm::length(ey);
    // A side of zero length has no direction, so x falls back to the window's x axis and y to the
    // perpendicular of x. This avoids a division by zero.
    f.axisX = w > 1e-6f ? ex / w : glm::vec2(1, 0);
    f.axisY = h > 1e-6f ? ey / h : glm::vec2(-f.axisX.y, f.axisX.x);
    f.half = glm::vec2(w, h) * 0.5f;
    f.center = bl + (ex + ey) * 0.5f;
    return f;
}

// All four corners must carry the same mode, since only the first is read to pick the variant.
// Just the last batch is tested for a match: joining an earlier one would save a draw but change
// which quad lies on top.
void UiGeometry::pushQuad(const std::array<UiVertex, 4>& q, const std::shared_ptr<Texture>& texture) {
    const UiVariant variant = uiVariantFor(static_cast<UiShapeKind>(std::lround(q[0].mode.x)),
                                           static_cast<int>(std::lround(q[0].mode.y)));
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().variant != variant) {
        batches_.push_back(UiBatch{texture, static_cast<std::uint32_t>(vertices_.size()), 0, variant});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(q[static_cast<std::size_t>(i)]);
    }
    batches_.back().count += 6;
}

void UiGeometry::addShape(const UiFrame& f, UiShapeKind kind, const glm::vec4& color, float radius, float ringWidth,
                          int fillDirection, float fill, float softness, float shading,
                          const std::shared_ptr<Texture>& texture) {
    if (f.half.x <= 0.0f || f.half.y <= 0.0f || color.a <= 0.0f) {
        return;
    }
    // A fill of 0 hides the shape only when a direction is set; with direction 0 the amount does
    // not count.
    if (fillDirection != 0 && fill <= 0.0f) {
        return;
    }
    // A full shape needs no fill test, and dropping the direction lets it share a variant, and so
    // a batch, with unfilled shapes.
    if (fill >= 1.0f) {
        fillDirection = 0;
    }
    // Grow the quad so the soft (anti-aliased) edge fits inside it.
    const float margin = softness + 1.0f;
    const glm::vec2 h = f.half + glm::vec2(margin);
    // The texture must span the shape and not the grown quad. With half size 10 and softness 1 the
    // quad reaches 12, so uv runs from -0.1 to 1.1 and hits 0 and 1 at the shape's edges.
    const glm::vec2 uvScale = h / f.half;
    std::array<UiVertex, 4> q;
    const glm::vec2 signs[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        UiVertex& v = q[static_cast<std::size_t>(i)];
        v.local = signs[i] * h;
        v.position = f.center + f.axisX * v.local.x + f.axisY * v.local.y;
        v.uv = (signs[i] * uvScale + glm::vec2(1.0f)) * 0.5f;
        v.color = color;
        v.shape = glm::vec4(f.half, radius, ringWidth);
        v.mode = glm::vec4(static_cast<float>(kind), static_cast<float>(fillDirection), fill, softness);
        v.shading = shading;
    }
    pushQuad(q, texture);
}

void UiGeometry::addText(const UiFrame& f, std::string_view text, float pixelSize, bool bold, int alignment,
                         const glm::vec4& color) {
    // Bold text falls back to the regular font while no bold one is loaded; with neither, nothing
    // is drawn.
    Font* font = bold && bold_ != nullptr && bold_->loaded() ? bold_ : regular_;
    if (font == nullptr || !font->loaded() || text.empty() || color.a <= 0.0f || pixelSize < 1.0f) {
        return;
    }
    const TextLayout layout = font->layout(text, pixelSize, f.half.x * 2.0f);
    const bool axisAligned = std::abs(f.axisX.x - 1.0f) < 1e-4f && std::abs(f.axisY.y - 1.0f) < 1e-4f;
    const float blockTop = layout.height * 0.5f;
    // Light text gets a faint drop shadow so it stays legible over a bright sky.
    const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const bool shadow = lum > 0.6f;
    // At least one pixel, and whole so that the shadow of rounded text stays on the pixel grid: 22
    // px text gets 1, 44 px text gets 2.
    const float shadowOffset = std::max(1.0f, std::round(pixelSize / 22.0f));
    // Pass 0 is the shadow of the entire block and pass 1 the text, so no glyph's shadow falls on
    // a neighbouring glyph.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const glm::vec4 c = pass == 0 ? glm::vec4(0.0f, 0.0f, 0.0f, 0.35f * color.a) : color;
        const glm::vec2 off = pass == 0 ? glm::vec2(shadowOffset, -shadowOffset) : glm::vec2(0.0f);
        for (const TextLine& line : layout.lines) {
            // Alignment 0 is left and 2 is right; other values centre the line.
            float x0 = alignment == 0 ? -f.half.x : alignment == 2 ? f.half.x - line.width : -line.width * 0.5f;
            float y0 = blockTop - line.baseline;
            glm::vec2 origin = f.center + f.axisX * x0 + f.axisY * y0;
            if (axisAligned) {
                // Whole pixels keep the baked glyphs crisp.
                origin = glm::round(origin);
            }
            origin += off;
            for (const GlyphQuad& g : line.glyphs) {
                std::array<UiVertex, 4> q;
                const glm::vec2 corners[4] = {{g.min.x, g.min.y}, {g.min.x, g.max.y}, {g.max.x, g.max.y}, {g.max.x, g.min.y}};
                const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}};
                for (int i = 0; i < 4; ++i) {
                    UiVertex& v = q[static_cast<std::size_t>(i)];
                    v.position = origin + f.axisX * corners[i].x + f.axisY * corners[i].y;
                    v.uv = uvs[i];
                    v.color = c;
                    v.mode = glm::vec4(static_cast<float>(UiShapeKind::Glyph), 0.0f, 1.0f, 1.0f);
                }
                pushQuad(q, layout.atlas);
            }
        }
    }
}

void UiGeometry::drawImage(const Image& image, const UiFrame& frame, float pxScale, const glm::vec4& tint,
                           bool pressed, bool disabled, TextureLibrary* textures) {
    // A picture set directly wins; the name is looked up only without one.
    std::shared_ptr<Texture> texture = image.picture;
    if (!texture && !image.texture.empty() && textures != nullptr) {
        texture = textures->find(image.texture);
    }
    const glm::vec4 color = applyTint(image.color, tint, disabled);
    UiFrame f = frame;
    if (pressed) {
        f.half *= 0.96f;  // a pressed control sinks a little
    }
    int fillDir = 0;
    switch (image.fillDirection) {
        case Image::FillDirection::Horizontal: fillDir = 1; break;
        case Image::FillDirection::Vertical: fillDir = 2; break;
        case Image::FillDirection::Radial: fillDir = 3; break;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) {
        return;
    }
    const float radius = image.cornerRadius * pxScale;
    const float ring = image.ringWidth * pxScale;
    UiShapeKind kind = UiShapeKind::Rect;
    switch (image.shape) {
        case Image::Shape::Rectangle: kind = UiShapeKind::Rect; break;
        case Image::Shape::RoundedPanel: kind = UiShapeKind::RoundedRect; break;
        case Image::Shape::Circle: kind = UiShapeKind::Ellipse; break;
        case Image::Shape::Ring: kind = UiShapeKind::Ring; break;
        case Image::Shape::SteeringWheel: kind = UiShapeKind::SteeringWheel; break;
    }
    // Only untextured panels, circles and wheels get the drop shadow and shading; plain
    // rectangles, rings and textured images stay flat.
    const bool raised = !texture && (kind == UiShapeKind::RoundedRect || kind == UiShapeKind::Ellipse ||
                                     kind == UiShapeKind::SteeringWheel);
    if (raised && color.a > 0.2f) {
        // A soft drop shadow lifts panels and buttons off the 3D view.
        UiFrame s = f;
        // Moves the shadow 3 units down and 1 to the right along the widget's own axes, so it
        // turns with a rotated widget.
        s.center -= f.axisY * (3.0f * pxScale) - f.axisX * (1.0f * pxScale);
        const float soft = std::max(2.0f, 9.0f * pxScale);
        addShape(s, kind, glm::vec4(0.0f, 0.0f, 0.05f, 0.28f * color.a), radius, ring, fillDir, fill, soft, 0.0f);
    }
    addShape(f, kind, color, radius, ring, fillDir, fill, 1.0f, raised ? 0.12f : 0.0f, texture);
}

void UiGeometry::drawSlider(const Slider& slider, const UiFrame& frame, const glm::vec4& tint, bool hasBackground) {
    const bool vertical = slider.direction == Slider::Direction::BottomToTop || slider.direction == Slider::Direction::TopToBottom;
    const bool reversed = slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::TopToBottom;
    const bool disabled = !slider.interactable;
    const float t = slider.normalizedValue();
    // Work in the slider's own axes with the track along "a" (length) and thickness along "b".
    const glm::vec2 axisA = vertical ? frame.axisY : frame.axisX;
    // Negating x makes the vertical pair a quarter turn of the frame, not a mirror image.
    const glm::vec2 axisB = vertical ? -frame.axisX : frame.axisY;
    const float length = vertical ? frame.half.y : frame.half.x;
    const float thick = vertical ? frame.half.x : frame.half.y;
    // Track half thickness follows the slider within 3..14 px: a half height of 20 gives 6.4, one
    // of 100 gives 14.
    const float trackHalf = std::max(3.0f, std::min(thick * 0.32f, 14.0f));

    // The ends may come in either order, which reversed sliders rely on, and a bar of no length is
    // skipped, as the fill is at value 0.
    auto bar = [&](float from, float to, const glm::vec4& color, float soft, glm::vec2 shift) {
        UiFrame f;
        f.axisX = axisA;
        f.axisY = axisB;
        const float a = std::min(from, to), b = std::max(from, to);
        f.center = frame.center + axisA * ((a + b) * 0.5f) + shift;
        f.half = glm::vec2((b - a) * 0.5f, trackHalf);
        if (f.half.x > 0.0f) {
            addShape(f, UiShapeKind::RoundedRect, color, trackHalf, 0.0f, 0, 1.0f, soft, 0.0f);
        }
    };
    const float start = reversed ? length : -length;
    // With length 100 and t = 0.25 the handle sits at -50, or at +50 when reversed.
    const float valueAt = start + (reversed ? -1.0f : 1.0f) * t * 2.0f * length;
    if (!hasBackground) {
        bar(-length, length, applyTint(glm::vec4(0.05f, 0.08f, 0.14f, 0.55f), tint, disabled), 1.0f, glm::vec2(0.0f));
    }
    bar(start, valueAt, applyTint(slider.fillColor, tint, disabled), 1.0f, glm::vec2(0.0f));

    // The knob's radius stays between 1.9 and 3.2 track half thicknesses, so it stands out even on
    // a thin slider. A half height of 20 gives 17.
    const float knob = std::max(trackHalf * 1.9f, std::min(thick * 0.85f, trackHalf * 3.2f));
    UiFrame h;
    h.axisX = axisA;
    h.axisY = axisB;
    h.center = frame.center + axisA * valueAt;
    h.half = glm::vec2(knob);
    UiFrame s = h;
    s.center -= axisB * (knob * 0.15f);
    addShape(s, UiShapeKind::Ellipse, glm::vec4(0.0f, 0.0f, 0.05f, 0.3f), 0.0f, 0.0f, 0, 1.0f, knob * 0.35f);
    addShape(h, UiShapeKind::Ellipse, applyTint(slider.handleColor, tint, disabled), 0.0f, 0.0f, 0, 1.0f, 1.0f, 0.18f);
}

void UiGeometry::drawFocusRing(const UiFrame& frame, float pxScale) {
    // A bright border just outside the widget, drawn beneath it, so the keyboard's focus shows on
    // any color of button.
    UiFrame ring = frame;
    const float border = 5.0f * pxScale;
    // Callers pass the viewport's scale without the widget's own, so the border is equally wide on
    // enlarged and shrunken widgets.
    ring.half += glm::vec2(border);
    const float radius = std::min(ring.half.x, ring.half.y) * 0.35f;
    addShape(ring, UiShapeKind::RoundedRect, glm::vec4(1.0f, 0.86f, 0.25f, 1.0f), radius, 0.0f, 0, 1.0f, 1.5f, 0.0f);
}

void UiGeometry::visit(const Object& o, const UiViewport& viewport, TextureLibrary* textures) {
    // Returning here drops the whole subtree, whereas an object that merely lacks a RectTransform
    // still has its children visited.
    if (!o.activeInHierarchy() || o.destroyRequested()) {
        return;
    }
    if (const RectTransform* rect = o.get<RectTransform>()) {
        const UiFrame frame = frameOf(*rect, viewport);
        const glm::vec2 s = glm::abs(rect->scale());
        // The smaller scale keeps radii and ring widths within an unevenly stretched widget. Text
        // size below follows the vertical scale alone.
        const float pxScale = viewport.scale * std::min(s.x, s.y);
        const Selectable* selectable = o.get<Selectable>();
        glm::vec4 tint(1.0f);
        bool pressed = false;
        if (selectable != nullptr && draws(*selectable)) {
            tint = selectable->currentTint();
            pressed = selectable->pressed();
        }
        const bool disabled = selectable != nullptr && !selectable->interactable;
        // The ring is filled, so it has to be emitted before the components that cover its middle.
        if (selectable != nullptr && selectable->focused && !disabled) {
            drawFocusRing(frame, viewport.scale);
        }
        // Set as components go by: only an Image listed before the Slider on the same object
        // replaces the slider's own track.
        bool hasBackground = false;
        for (const auto& c : o.components()) {
            if (!draws(*c)) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                hasBackground = true;
                // A slider's background does not shrink while its handle is held, as the track
                // would then no longer match the handle's range.
                drawImage(*image, frame, pxScale, tint, pressed && dynamic_cast<const Slider*>(selectable) == nullptr,
                          disabled, textures);
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                const float size = text->fontSize * s.y * viewport.scale;
                const int align = text->alignment == Text::Alignment::Left ? 0 : text->alignment == Text::Alignment::Right ? 2 : 1;
                addText(frame, text->text, size, text->bold, align, applyTint(text->color, tint, disabled));
            } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
                drawSlider(*slider, frame, tint, hasBackground);
            }
        }
    }
    for (const Object* child : o.children()) {
        visit(*child, viewport, textures);
    }
}

// Waiting goes by the component's own enabled flag; the object test in visit() applies to both
// kinds of build.
bool UiGeometry::draws(const Component& component) const {
    return which_ == UiBuild::Waiting ? component.enabled() : component.isActiveAndEnabled();
}

void UiGeometry::build(const Scene& scene, const UiViewport& viewport, TextureLibrary* textures, UiBuild which) {
    vertices_.clear();
    batches_.clear();
    // Must be set before the walk, because draws() reads it for each component.
    which_ = which;
    for (const Object* root : scene.roots()) {
        visit(*root, viewport, textures);
    }
}

}  // namespace engine
