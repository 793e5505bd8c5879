// UiRenderer: draws the UI geometry of a scene over the 3D picture, each batch with its variant's GL program.
// Made by the window host once a GL context exists.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/GlShader.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiVariant.h"

#include <epoxy/gl.h>

#include <array>

namespace engine {

class Scene;
class GlRenderer;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the programs (one per UiVariant) and loads DejaVu Sans (regular and bold). False when the shader is
    // refused; missing fonts only hide text (logged).
    bool init(const ProgramCache* cache = nullptr);
    // Builds the UI geometry of `scene` (no GL), which `geometry()` then shows.
    void prepare(const Scene& scene, const UiViewport& viewport);
    // Draws the prepared geometry into the picture.
    void draw(GlRenderer& renderer, const UiViewport& viewport);
    // Gets a scene built in the background ready for its first frame without showing it: its
    // glyph atlases baked, its textures uploaded and each of its draws made once, clipped to one
    // pixel of the picture, which the caller then draws anew. A software rasteriser builds its
    // code for a way of drawing at its first use.
    void drawUnseen(const Scene& waiting, GlRenderer& renderer, const UiViewport& viewport);

    const UiGeometry& geometry() const { return geometry_; }
    // Off: every batch is drawn with the full program, the one the variants must match pixel for
    // pixel (tests compare the two pictures).
    void setVariants(bool on) { variants_ = on; }

private:
    void drawGeometry(GlRenderer& renderer, const UiViewport& viewport, bool unseen);

    Font regular_, bold_;
    UiGeometry geometry_;
    std::array<GlShader, kUiVariantCount> programs_;  // indexed by UiVariant
    GLuint vao_ = 0, vbo_ = 0;
    bool variants_ = true;
};

}  // namespace engine
