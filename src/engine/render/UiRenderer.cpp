/*
 * Turns the vertices and batches a UiGeometry holds into GL draws over the picture, using programs
 * compiled from one fragment source. init() has to succeed with a GL context current before
 * drawing starts. For each frame prepare() fills the geometry and draw() sends it, while
 * drawUnseen() does both for a waiting scene. Both ways share the one geometry, so after
 * drawUnseen() it holds the waiting scene until the next prepare().
 */
#include "engine/render/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/ProgramFolder.h"
#include "engine/core/Scene.h"
#include "engine/render/FontFiles.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/TextureLibrary.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

namespace {
// The locations here pair with the attrib() calls in init(), so the two change together. Positions
// arrive in window pixels and only uProj scales them; the rest passes through for the fragment
// stage, which measures shapes in pixels.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aMode;
layout(location = 6) in float aShading;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vMode;
out float vShading;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    vShading = aShading;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// One source for the three programs (UiVariant.h); each is compiled with its own #define in
// front, so a variant carries only the shapes it draws.
const char* kUiFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vMode;
in float vShading;
out vec4 fragColor;
uniform sampler2D uTex;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}
float sdEllipse(vec2 p, vec2 h) { return (length(p / h) - 1.0) * min(h.x, h.y); }
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float t = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * t);
}

void main() {
    int kind = int(vMode.x + 0.5);
    vec4 tex = texture(uTex, vUv);
#if defined(UI_GLYPH)
    fragColor = vec4(vColor.rgb, vColor.a * tex.a);
#else
#if defined(UI_FULL)
    if (kind == 5) {
        fragColor = vec4(vColor.rgb, vColor.a * tex.a);
        return;
    }
#endif
    vec2 h = vShape.xy;
    vec2 p = vLocal;
    float d;
#if defined(UI_BOX)
    d = sdBox(p, h, kind == 1 ? min(vShape.z, min(h.x, h.y)) : 0.0);
#else
    if (kind == 0) {
        d = sdBox(p, h, 0.0);
    } else if (kind == 1) {
        d = sdBox(p, h, min(vShape.z, min(h.x, h.y)));
    } else if (kind == 2) {
        d = sdEllipse(p, h);
    } else if (kind == 3) {
        float w = min(vShape.w, min(h.x, h.y));
        d = abs(sdEllipse(p, h - vec2(w * 0.5))) - w * 0.5;
    } else {
        float r = min(h.x, h.y);
        float w = min(vShape.w, r * 0.5);
        float mid = r - w * 0.5;
        float ring = abs(length(p) - mid) - w * 0.5;
        float sw = w * 0.34;
        float spokes = min(min(sdSegment(p, vec2(0.0), vec2(-mid, -mid * 0.12)), sdSegment(p, vec2(0.0), vec2(mid, -mid * 0.12))),
                           sdSegment(p, vec2(0.0), vec2(0.0, -mid))) - sw;
        float hub = length(p) - r * 0.22;
        d = min(min(ring, hub), spokes);
    }
#endif
    float soft = max(vMode.w, 0.75);
    float a = clamp(0.5 - d / soft, 0.0, 1.0);

    int fillDir = int(vMode.y + 0.5);
    float fill = vMode.z;
    if (fillDir == 1 && p.x + h.x > fill * 2.0 * h.x) discard;
    if (fillDir == 2 && p.y + h.y > fill * 2.0 * h.y) discard;
#if defined(UI_FULL)
    if (fillDir == 3) {
        float ang = atan(p.x, p.y);
        if (ang < 0.0) ang += 6.28318531;
        if (ang / 6.28318531 > fill) discard;
    }
#endif
    vec4 c = vColor * tex;
    float g = clamp(p.y / max(h.y, 1.0), -1.0, 1.0);
    c.rgb *= 1.0 + vShading * g;
    fragColor = vec4(c.rgb, c.a * a);
#endif
}
)";

// The define selects the #if parts of kUiFragmentBody: UI_GLYPH keeps just the texture's alpha,
// UI_BOX the box distance with the straight cuts, and UI_FULL every shape plus the radial cut.
struct UiProgramSource {
    const char* name;    // the program cache's file name
    const char* define;  // what the fragment source is compiled with
};
// Indexed by UiVariant.
constexpr std::array<UiProgramSource, kUiVariantCount> kUiPrograms{{
    {"ui-glyph", "UI_GLYPH"},
    {"ui-box", "UI_BOX"},
    {"ui", "UI_FULL"},
}};
}  // namespace

// The geometry keeps the addresses of the two fonts, which are still unloaded here. init() loads
// them in place, and the class cannot be copied, so the pointers stay good for the renderer's
// life.
UiRenderer::UiRenderer() : geometry_(&regular_, &bold_) {}

// vao_ is still 0 if init() never ran or a program was refused, and then no GL call is made.
// Otherwise the context must still be current.
UiRenderer::~UiRenderer() {
    if (vao_ != 0) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
    }
}

bool UiRenderer::init(const ProgramCache* cache) {
    const std::filesystem::path program = programFolder();
    regular_.load(fontFile(SKYRAMP_FONT_FILE, program).string());
    bold_.load(fontFile(SKYRAMP_FONT_BOLD_FILE, program).string());
    for (std::size_t i = 0; i < kUiVariantCount; ++i) {
        // GLSL wants #version before anything else, so the define follows it. The newline that
        // opens kUiFragmentBody ends the #define line; without it the first declaration would
        // become part of the macro.
        const std::string fragment = std::string("#version 330 core\n#define ") + kUiPrograms[i].define + kUiFragmentBody;
        if (!programs_[i].build(kUiPrograms[i].name, kUiVertex, fragment.c_str(), cache)) {
            return false;
        }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attributes are described, because glVertexAttribPointer
    // records the current GL_ARRAY_BUFFER in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // With a buffer bound, GL reads the pointer argument as a byte offset. With glm's default
    // packed vectors a vertex is 19 floats: uv starts at byte 8, color at 16, and the stride is
    // 76.
    auto attrib = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, position));
    attrib(1, 2, offsetof(UiVertex, uv));
    attrib(2, 4, offsetof(UiVertex, color));
    attrib(3, 2, offsetof(UiVertex, local));
    attrib(4, 4, offsetof(UiVertex, shape));
    attrib(5, 4, offsetof(UiVertex, mode));
    attrib(6, 1, offsetof(UiVertex, shading));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::prepare(const Scene& scene, const UiViewport& viewport) {
    geometry_.build(scene, viewport, &scene.engine().system<TextureLibrary>());
}

// Draws whatever was built last. The vertices are already in window pixels, so `viewport` should
// be the one they were built with, or the projection and the clip box will not fit them.
void UiRenderer::draw(GlRenderer& renderer, const UiViewport& viewport) { drawGeometry(renderer, viewport, false); }

void UiRenderer::drawUnseen(const Scene& waiting, GlRenderer& renderer, const UiViewport& viewport) {
    geometry_.build(waiting, viewport, &waiting.engine().system<TextureLibrary>(), UiBuild::Waiting);
    drawGeometry(renderer, viewport, true);
}

void UiRenderer::drawGeometry(GlRenderer& renderer, const UiViewport& viewport, bool unseen) {
    const auto& verts = geometry_.vertices();
    // Returns before any GL state is touched, so an empty UI leaves the renderer's state as it
    // was.
    if (verts.empty()) {
        return;
    }
    renderer.bindPicture();
    // Batch order alone decides what lies on top, so depth must not reject later quads; with
    // culling off, a quad's winding does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: a quad of alpha 0.5 over
    // alpha 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(viewport.windowSize.x), 0.0f,
                                            static_cast<float>(viewport.windowSize.y));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Gives the buffer new storage at each draw, so the vertex count may change freely and the
    // driver need not wait for earlier draws that still read the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // The unseen case comes first, so a clipped viewport cannot widen its one-pixel box; each
    // program, texture and draw call below still runs in full.
    if (unseen) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    } else if (viewport.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // For a 1920x1080 window at share 0.5, the scale is 0.75 and the offset (480, 270), so the
        // box is 960x540 pixels.
        glScissor(static_cast<GLint>(std::lround(viewport.offset.x)), static_cast<GLint>(std::lround(viewport.offset.y)),
                  static_cast<GLsizei>(std::lround(UiViewport::kUiWidth * viewport.scale)),
                  static_cast<GLsizei>(std::lround(UiViewport::kUiHeight * viewport.scale)));
    }
    // A program is switched to only where the batches' variant changes, and given this frame's
    // uniforms at its first use.
    std::array<bool, kUiVariantCount> prepared{};
    // Empty at first, so it differs from any variant and the first batch binds its program.
    std::optional<UiVariant> current;
    for (const UiBatch& b : geometry_.batches()) {
        const UiVariant variant = variants_ ? b.variant : UiVariant::Full;
        if (variant != current) {
            const auto index = static_cast<std::size_t>(variant);
            GlShader& program = programs_[index];
            program.use();
            if (!prepared[index]) {
                // Uniforms belong to the program in use, so each needs its own copy, set after
                // use(). The 0 in uTex is the texture unit made active above.
                program.set("uProj", projection);
                program.set("uTex", 0);
                prepared[index] = true;
            }
            current = variant;
        }
        glBindTexture(GL_TEXTURE_2D, renderer.textureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // Switched off even if neither case enabled it. Depth testing and culling are left disabled,
    // so a pass that needs them must enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
