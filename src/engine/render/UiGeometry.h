// UiGeometry: turns a scene's widgets into UI draw batches in window pixels (CPU only), in draw
// order: a depth-first walk of the roots, each object before its children, later on top. A batch
// ends where the texture or the program (UiVariant) changes.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/render/UiVariant.h"
#include "engine/render/UiViewport.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Scene;
class Object;
class RectTransform;
class Image;
class Text;
class Slider;
class TextureLibrary;

// What the UI shader draws for one quad.
enum class UiShapeKind { Rect = 0, RoundedRect = 1, Ellipse = 2, Ring = 3, SteeringWheel = 4, Glyph = 5 };

struct UiVertex {
    glm::vec2 position{0.0f};  // window px, origin bottom-left
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};     // sRGB and alpha
    glm::vec2 local{0.0f};     // px from the shape's center along its own axes
    glm::vec4 shape{0.0f};     // half width, half height, corner radius, ring width (px)
    glm::vec4 mode{0.0f};      // kind, fill direction (0 none, 1 horizontal, 2 vertical, 3 radial), fill 0..1, edge softness px
    float shading = 0.0f;      // top-to-bottom light gradient, 0..0.3
};

struct UiBatch {
    std::shared_ptr<Texture> texture;  // nullptr: plain white
    std::uint32_t first = 0;           // first vertex
    std::uint32_t count = 0;           // vertices, a multiple of 6
    UiVariant variant = UiVariant::Full;  // the program that draws it
};

// A rectangle on the window: center, unit axes and half sizes in window px.
struct UiFrame {
    glm::vec2 center{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, 1.0f};
    glm::vec2 half{0.0f};
};

// Which components a build draws: those a shown scene has enabled, or, for a scene built in the
// background and not active yet (none of its components is enabled before its activation),
// those its activation will enable: what its first frame will show.
enum class UiBuild { Shown, Waiting };

class UiGeometry {
public:
    UiGeometry(Font* regular, Font* bold) : regular_(regular), bold_(bold) {}

    // Rebuilds the batches for `scene` as seen through `viewport`; `textures` resolves image
    // texture names (may be nullptr).
    void build(const Scene& scene, const UiViewport& viewport, TextureLibrary* textures,
               UiBuild which = UiBuild::Shown);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

    // The window-pixel frame of a rect transform.
    static UiFrame frameOf(const RectTransform& rect, const UiViewport& viewport);

    // Adds one shape (public for the host's own overlays and for tests).
    // The keyboard focus's border around a widget's frame.
    void drawFocusRing(const UiFrame& frame, float pxScale);
    void addShape(const UiFrame& frame, UiShapeKind kind, const glm::vec4& color, float radius, float ringWidth,
                  int fillDirection = 0, float fill = 1.0f, float softness = 1.0f, float shading = 0.0f,
                  const std::shared_ptr<Texture>& texture = nullptr);
    // Adds text laid out in `frame` (vertically centered; `alignment` 0 left, 1 center, 2 right).
    void addText(const UiFrame& frame, std::string_view text, float pixelSize, bool bold, int alignment,
                 const glm::vec4& color);

private:
    void visit(const Object& object, const UiViewport& viewport, TextureLibrary* textures);
    bool draws(const Component& component) const;
    void drawImage(const Image& image, const UiFrame& frame, float pxScale, const glm::vec4& tint, bool pressed,
                   bool disabled, TextureLibrary* textures);
    void drawSlider(const Slider& slider, const UiFrame& frame, const glm::vec4& tint, bool hasBackground);
    void pushQuad(const std::array<UiVertex, 4>& corners, const std::shared_ptr<Texture>& texture);

    Font* regular_;
    Font* bold_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    UiBuild which_ = UiBuild::Shown;
};

}  // namespace engine
