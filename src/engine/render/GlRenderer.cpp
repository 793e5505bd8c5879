/*
 * Draws a scene through OpenGL in a fixed chain of passes and keeps the GPU copies of meshes and
 * textures that those passes need. init must succeed first, with a GL context current; renderScene
 * then sizes the targets, gathers the active components, picks a camera and runs the shadow,
 * opaque, sky, transparent and resolve passes. The 3D view goes to a multisampled, smoothed or
 * scaled target if there is one, and ends in the picture or directly in the window. present and
 * readPicture work on that picture afterwards, and pictureInWindow_ tells them where it went.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameContext.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine {

namespace {

// The wave's two sines weigh 0.6 and 0.4, so a vertex rises or sinks by at most uWave. vLight is
// taken from a point pushed uNormalBias along the normal, which helps keep a surface from
// shadowing itself; sunShadow in the fragment shader turns it into the map lookup.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
uniform float uWave;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    if (uWave > 0.0) {
        world.y += uWave * (0.6 * sin(world.x * 0.11 + uTime * 1.1) + 0.4 * sin(world.z * 0.17 - uTime * 0.8));
    }
    vec3 n = normalize(uNormalMat * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor;
    vUv = aUv;
    vLight = uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0);
    gl_Position = uViewProj * world;
}
)";

// The lit fragment shader after its "#version" and "#define SOFT_SHADOWS" lines.
const char* kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLight;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec4 uShadowFade;   // xyz center, w radius
uniform float uShadowTexel;
uniform float uGloss;
uniform int uUnlit;
uniform float uWave;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform vec2 uFog;          // start, end (m)
uniform vec3 uCamPos;
uniform float uExposure;

// Gamma 2 instead of 2.2: a multiply and a square root cost far less than pow on a software
// rasteriser, and the difference does not show in flat-shaded colors.
vec3 toLinear(vec3 c) { vec3 x = max(c, vec3(0.0)); return x * x; }
vec3 toSrgb(vec3 c) { return sqrt(max(c, vec3(0.0))); }
vec3 shoulder(vec3 x) {
    // Linear up to 0.8, then a soft roll-off so bright paint never clips to flat white.
    vec3 over = max(x - 0.8, vec3(0.0));
    return min(x, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}

float sunShadow() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One lookup is already a 2x2 comparison filtered by the hardware (linear compare mode);
    // soft shadows add four more around it for wider edges, which a software rasteriser pays for.
    float s = texture(uShadow, p);
#if SOFT_SHADOWS
    float t = uShadowTexel * 1.3;
    s += texture(uShadow, p + vec3(-t, -t, 0.0));
    s += texture(uShadow, p + vec3( t, -t, 0.0));
    s += texture(uShadow, p + vec3(-t,  t, 0.0));
    s += texture(uShadow, p + vec3( t,  t, 0.0));
    s /= 5.0;
#endif
    float fade = smoothstep(0.75, 1.0, length(vWorld - uShadowFade.xyz) / uShadowFade.w);
    return mix(s, 1.0, fade);
}

void main() {
    vec4 tex = texture(uTex, vUv);
    vec4 base = vColor * uColor * tex;
    if (uUnlit == 1) {
        fragColor = base;
        return;
    }
    vec3 n = uWave > 0.0 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = toLinear(base.rgb);
    vec3 toCam = uCamPos - vWorld;
    float dist = length(toCam);
    vec3 v = toCam / max(dist, 1e-4);

    float ndl = dot(n, uToSun);
    float direct = max(ndl, 0.0);
    float shade = mix(1.0 - uShadowStrength, 1.0, sunShadow());
    float up = n.y * 0.5 + 0.5;
    vec3 ambient = mix(uAmbGround, uAmbSky, up);
    vec3 color = albedo * (ambient + uSunColor * direct * shade);

    // Painted bodies glow with their emission color but keep their shape: faces toward the
    // sun and the sky read brighter than those turned away.
    vec3 emission = toLinear(uEmission) * toLinear(tex.rgb * vColor.rgb);
    color += emission * (0.42 + 0.38 * shade * direct + 0.20 * up);

    if (uGloss > 0.0) {
        vec3 h = normalize(uToSun + v);
        float spec = pow(max(dot(n, h), 0.0), mix(12.0, 90.0, uGloss));
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
        color += uSunColor * spec * uGloss * 0.7 * shade * step(0.0, ndl);
        color += uAmbSky * fresnel * uGloss * 0.35;
    }
    color = shoulder(color * uExposure);
    vec3 outColor = toSrgb(color);
    if (uFog.y > uFog.x) {
        float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        outColor = mix(outColor, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(outColor, base.a);
}
)";

// Reads only the position, at the location 0 that meshFor sets up, so a mesh's one vertex array
// serves this shader as well as the lit one.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty because the shadow target has no color attachment: the depth is written without any
// fragment output.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky's ray through each corner of the screen: for a perspective camera the (unnormalised)
// direction from the near to the far plane is affine in screen space, so it is interpolated
// without perspective and only normalized per pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
noperspective out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The colors come in linear already. A software rasteriser runs both sides of a choice, so the
// gradient picks its exponent and end color first and takes one pow; the sun's powers are whole
// numbers, made by repeated squaring.
const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
void main() {
    vec3 dir = normalize(vDir);
    float y = dir.y;
    bool up = y > 0.0;
    vec3 c = mix(uHorizon, up ? uTop : uBottom, pow(abs(y), up ? 0.55 : 0.45));
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float s128 = s32 * s32 * s32 * s32, s256 = s128 * s128, s512 = s256 * s256;
    float s6 = s4 * s2, s60 = s32 * s16 * s8 * s4, s900 = s512 * s256 * s128 * s4;
    c += uSunColor * (s900 * 6.0 + s60 * 0.35 + s6 * 0.08);
    fragColor = vec4(sqrt(min(c, vec3(1.0))), 1.0);
}
)";

// Edge smoothing in the spirit of FXAA: blend along the local edge direction where the luma
// changes, for pictures drawn without multisampling (software rasterisers).
const char* kFxaaVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pixels with little contrast against their diagonal neighbours pass through: at lmax 1.0 the
// limit is 0.12, at 0.2 it is the floor of 0.04. Otherwise `dir` runs along the edge. With the
// left corners at luma 0 and the right ones at 1 it is (0, -2), reduce is 0.0625, and -2 * 16 =
// -32 is clamped to 8 texels, straight along the vertical edge. `a` averages two near samples, `b`
// adds two farther ones; `b` is dropped when its luma leaves the local range, a sign that it
// reached across something else.
const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 nw = texture(uTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uTex, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uTex, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 m = texture(uTex, vUv).rgb;
    float lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se), lm = luma(m);
    float lmin = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float lmax = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (lmax - lmin < max(0.04, lmax * 0.12)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTex, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uTex, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTex, vUv - dir * 0.5).rgb + texture(uTex, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4((lb < lmin || lb > lmax) ? a : b, 1.0);
}
)";

// Walks depth first, a parent's components before its children's, so the lists keep scene order;
// makeFrameContext takes the first light as the sun and depends on that. An inactive object hides
// its whole subtree, and a renderer without a mesh or indices is left out because it has nothing
// to draw.
void collect(Object& o, std::vector<MeshRenderer*>& renderers, std::vector<Camera*>& cameras, std::vector<Light*>& lights) {
    if (!o.activeInHierarchy()) {
        return;
    }
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
            if (r->mesh && !r->mesh->indices().empty()) {
                renderers.push_back(r);
            }
        } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
            cameras.push_back(cam);
        } else if (auto* l = dynamic_cast<Light*>(c.get())) {
            lights.push_back(l);
        }
    }
    for (Object* child : o.children()) {
        collect(*child, renderers, cameras, lights);
    }
}

// A texture of the given size that a pass draws into and a later one samples, bilinear, clamped
// at its edges; left bound.
GLuint makeTargetTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The null pointer only reserves storage; the contents are undefined until a pass clears or
    // draws into it.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    // GL's default minifying filter expects mip levels. With level 0 alone the texture would be
    // incomplete and could not be sampled, so this must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlRenderer::GlRenderer() : GlRenderer(Options{}) {}

// The starting scale is held to 0.25..1, so an option of 0.1 becomes 0.25. No GL call is made
// before init, so the object can be constructed without a context.
GlRenderer::GlRenderer(const Options& options) : options_(options), viewScale_(std::clamp(options.renderScale, 0.25f, 1.0f)) {}

// Needs the GL context that made the objects to be current. GL ignores the name 0 in its delete
// calls, so the white texture and the empty vertex array need no test even if init stopped early.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.id);
    }
    releaseTargets();
    if (shadowFbo_ != 0) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowDepth_);
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// Returns false only when a shader program fails to build, before any texture or framebuffer is
// made. A refused shadow map merely turns shadows off and still counts as success.
bool GlRenderer::init() {
    // GLSL wants #version ahead of everything else, so the define goes between it and the shared
    // body. It is always written, as 1 or 0, because the body tests its value with #if.
    const std::string litFragment = std::string("#version 330 core\n#define SOFT_SHADOWS ") +
                                    (options_.softShadows ? "1" : "0") + kLitFragmentBody;
    const ProgramCache* cache = options_.programCache;
    if (!lit_.build("lit", kLitVertex, litFragment.c_str(), cache) ||
        !depth_.build("shadow", kDepthVertex, kDepthFragment, cache) || !sky_.build("sky", kSkyVertex, kSkyFragment, cache) ||
        !fxaa_.build("fxaa", kFxaaVertex, kFxaaFragment, cache)) {
        return false;
    }
    // The core profile refuses to draw without a vertex array bound, even when a shader reads no
    // attributes. The sky and smoothing shaders build their triangle from gl_VertexID: ids 0, 1
    // and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover the whole screen.
    glGenVertexArrays(1, &emptyVao_);
    // White is neutral in the lit shader's product of vertex color, material color and texel, so
    // untextured materials need no shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A size of 0 or less means no shadow map at all; any other is held to 256..8192, so 100
    // becomes 256.
    if (options_.shadowMapSize > 0) {
        const int size = std::clamp(options_.shadowMapSize, 256, 8192);
        // Written back so that later readers of the options see the size really allocated.
        options_.shadowMapSize = size;
        shadowDepth_ = makeTargetTexture(GL_DEPTH_COMPONENT24, size, size, GL_DEPTH_COMPONENT, GL_FLOAT);
        // Works on the texture that makeTargetTexture left bound. The lit shader reads it through
        // a sampler2DShadow, whose results are undefined unless compare mode is on; with GL_LEQUAL
        // a point no farther from the light than the stored depth counts as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
        // There is no color attachment, and GL 3.3 calls a framebuffer incomplete if its draw or
        // read buffer names a missing one.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("render", "the shadow map target is refused by the driver; drawing without shadows");
            glDeleteFramebuffers(1, &shadowFbo_);
            glDeleteTextures(1, &shadowDepth_);
            // Name 0 is how the destructor, too, knows that there is no shadow map to free.
            shadowFbo_ = shadowDepth_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
    // bounds cross. With 8 samples asked for and 4 offered by the driver, the result is 4.
    samples_ = std::clamp(options_.samples, 1, std::max(1, static_cast<int>(maxSamples)));
    return true;
}

// Frees the size-dependent targets and may be called at any time, even twice: each group is
// guarded by its framebuffer name, which is zeroed along with the rest. The shadow map stays, as
// its size does not follow the window.
void GlRenderer::releaseTargets() {
    if (msFbo_ != 0) {
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteRenderbuffers(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
        msFbo_ = msColor_ = msDepth_ = 0;
    }
    // The smoothing target borrows picDepth_ for its depth, so that buffer is freed with the
    // picture below and not here.
    if (sceneFbo_ != 0) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteTextures(1, &sceneColor_);
        sceneFbo_ = sceneColor_ = 0;
    }
    if (lowFbo_ != 0) {
        glDeleteFramebuffers(1, &lowFbo_);
        glDeleteRenderbuffers(1, &lowColor_);
        glDeleteRenderbuffers(1, &lowDepth_);
        lowFbo_ = lowColor_ = lowDepth_ = 0;
    }
    if (picFbo_ != 0) {
        glDeleteFramebuffers(1, &picFbo_);
        glDeleteTextures(1, &picColor_);
        glDeleteRenderbuffers(1, &picDepth_);
        picFbo_ = picColor_ = picDepth_ = 0;
    }
    // Zero sizes match no request, because ensureTargets raises its own to at least 1.
    targetWidth_ = targetHeight_ = viewWidth_ = viewHeight_ = 0;
}

// Expects ensureTargets to have set targetWidth_ and targetHeight_ and released any former scaled
// target. On refusal lowFbo_ stays 0, which is how the other methods know that the view is drawn
// at full size.
void GlRenderer::makeScaledTarget() {
    // Made at the highest scale; a lower one draws into its lower left corner, so changing the
    // scale never makes new targets.
    const float scale = std::clamp(options_.renderScale, 0.25f, 1.0f);
    // A 1280x720 picture with an option of 0.5 gets 640x360 buffers; the max keeps a tiny picture
    // from rounding down to 0.
    viewWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(targetWidth_) * scale)));
    viewHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(targetHeight_) * scale)));
    glGenFramebuffers(1, &lowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, lowFbo_);
    glGenRenderbuffers(1, &lowColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, lowColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, viewWidth_, viewHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, lowColor_);
    glGenRenderbuffers(1, &lowDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, lowDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, viewWidth_, viewHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, lowDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::warn("render", "the {}x{} scaled 3D target is refused by the driver; drawing at full size", viewWidth_,
                  viewHeight_);
        glDeleteFramebuffers(1, &lowFbo_);
        glDeleteRenderbuffers(1, &lowColor_);
        glDeleteRenderbuffers(1, &lowDepth_);
        lowFbo_ = lowColor_ = lowDepth_ = 0;
        viewWidth_ = targetWidth_;
        viewHeight_ = targetHeight_;
        return;
    }
    // So far the view size is that of the buffers; this narrows it to the scale now in force,
    // which setRenderScale may have lowered before a resize.
    applyViewScale();
}

// The option is the ceiling because the buffers were sized for it: with an option of 0.75, a
// request for 1.0 gives 0.75. Clamping the option as well keeps the upper bound from falling under
// 0.25. Without a scaled target the value is only remembered, and used when makeScaledTarget next
// succeeds.
void GlRenderer::setRenderScale(float scale) {
    viewScale_ = std::clamp(scale, 0.25f, std::clamp(options_.renderScale, 0.25f, 1.0f));
    if (lowFbo_ != 0) {
        applyViewScale();
    }
}

// Rounds exactly as makeScaledTarget does, and viewScale_ never exceeds the scale used there, so
// the view always fits inside the buffers.
void GlRenderer::applyViewScale() {
    viewWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(targetWidth_) * viewScale_)));
    viewHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(targetHeight_) * viewScale_)));
}

// Rebuilds the targets when the size changes and otherwise returns at once, so it is cheap to call
// each frame. The picture target always comes first; then at most one of multisampling, edge
// smoothing and the scaled view is kept, tried in that order.
void GlRenderer::ensureTargets(int width, int height) {
    // A minimised window can report 0; a size of at least 1 keeps the storage calls valid and
    // renderScene's aspect free of a division by zero.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == targetWidth_ && height == targetHeight_ && picFbo_ != 0) {
        return;
    }
    // Must come before the sizes are stored, since releaseTargets sets them to 0.
    releaseTargets();
    targetWidth_ = viewWidth_ = width;
    targetHeight_ = viewHeight_ = height;
    glGenFramebuffers(1, &picFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, picFbo_);
    glGenTextures(1, &picColor_);
    glBindTexture(GL_TEXTURE_2D, picColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picColor_, 0);
    glGenRenderbuffers(1, &picDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, picDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, picDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("render", "the {}x{} picture target is refused by the driver", width, height);
    }
    // Multisampling first: where the driver refuses it, the frame falls back to the single-sample
    // targets below (edge smoothing or the scaled view) instead of drawing at full size.
    if (samples_ > 1) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        // Color and depth take the same sample count, which GL demands of the attachments of one
        // framebuffer.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("render", "multisampling ({} samples) is refused by the driver; drawing without it", samples_);
            glDeleteFramebuffers(1, &msFbo_);
            glDeleteRenderbuffers(1, &msColor_);
            glDeleteRenderbuffers(1, &msDepth_);
            msFbo_ = msColor_ = msDepth_ = 0;
            // Lets the two single-sample choices below apply in this same call, and keeps later
            // resizes from asking the driver again.
            samples_ = 1;
        }
    }
    if (samples_ <= 1 && options_.fxaa) {
        // The 3D view goes here first; the smoothing pass writes it into the picture.
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        sceneColor_ = makeTargetTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
        // Shares the picture's depth buffer, which has the same size and a single sample, instead
        // of allocating a second one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, picDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("render", "the edge smoothing target is refused by the driver; drawing without it");
            glDeleteFramebuffers(1, &sceneFbo_);
            glDeleteTextures(1, &sceneColor_);
            sceneFbo_ = sceneColor_ = 0;
        }
    }
    // Reached only when neither multisampling nor smoothing has a target, so a render scale below
    // 1 has no effect beside them.
    if (samples_ <= 1 && sceneFbo_ == 0 && options_.renderScale < 1.0f) {
        makeScaledTarget();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the GPU copy of a mesh, uploading it on first use and again when its version has
// changed. The entry is keyed by the mesh's id, and `mesh` must not be null; collect lets no
// renderer without one through.
GlRenderer::GpuMesh* GlRenderer::meshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    if (g.vao != 0 && g.version == mesh->version()) {
        return &g;
    }
    // The GL names are made once per mesh; a new version reuses them and only refills the buffers.
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.source = mesh;
    g.version = mesh->version();
    // Chunks are cut from the same version that is uploaded, so they always agree with the index
    // buffer.
    g.chunks = chunkMesh(*mesh);
    // The vertex array has to be bound first: it records the element buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    // The attribute numbers 0 to 3 must match the layout locations in kLitVertex. Offsets come
    // from the Vertex struct, so reordering its fields is harmless, but changing a field's type or
    // component count needs a change here.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound so that a later element buffer binding cannot end up recorded in this mesh's vertex
    // array.
    glBindVertexArray(0);
    return &g;
}

// Caches like meshFor: one GL texture per texture id, refilled when the version moves on. No
// texture gives the white texel, so callers always have something to bind. An upload leaves the
// texture bound to the active unit, while a cache hit binds nothing, so callers must bind the
// returned name themselves.
GLuint GlRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return whiteTexture_;
    }
    GpuTexture& g = textures_[texture->id()];
    if (g.id != 0 && g.version == texture->version()) {
        return g.id;
    }
    if (g.id == 0) {
        glGenTextures(1, &g.id);
    }
    g.source = texture;
    g.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are read without padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (texture->smooth) {
        // mipChainBelow supplies the levels under the full picture, so the first goes to level 1;
        // a chain of three leaves `level` at 3.
        GLint level = 0;
        for (const MipLevel& mip : mipChainBelow(*texture)) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         mip.pixels.data());
        }
        // Tells GL where the chain ends. Its default limit is far higher, and a chain that stops
        // early would leave the texture incomplete for mipmapped sampling; with no lower levels
        // the limit is 0 and level 0 serves alone.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return g.id;
}

// Frees the GPU copies whose mesh or texture no longer exists. The cache does not keep its sources
// alive, so expiry is the only sign that a copy is no longer needed. erase hands back the next
// iterator, hence the loops have no step of their own.
void GlRenderer::releaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the picture with one color, without a scene. It may go straight to the window even when
// the view has no target of its own, because a plain fill needs no depth test.
void GlRenderer::clearPicture(int width, int height, const glm::vec3& srgb, PictureTarget target) {
    ensureTargets(width, height);
    drawFbo_ = target == PictureTarget::Window ? 0 : picFbo_;
    pictureInWindow_ = drawFbo_ == 0;
    bindPicture();
    glClearColor(srgb.r, srgb.g, srgb.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::choosePictureTarget(PictureTarget target) {
    // The window's back buffer has no depth buffer: the 3D view can go there only through a
    // target of its own (the scaled, multisampled or smoothed view), resolved into the window.
    const bool viewHasOwnTarget = lowFbo_ != 0 || msFbo_ != 0 || sceneFbo_ != 0;
    // Falls back to the picture when the view has no target of its own, even if the window was
    // asked for; present then copies it over.
    drawFbo_ = target == PictureTarget::Window && viewHasOwnTarget ? 0 : picFbo_;
    pictureInWindow_ = drawFbo_ == 0;
}

// Sets the full picture size as the viewport, undoing a smaller one left by a scaled view or the
// shadow map.
void GlRenderer::bindPicture() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, targetWidth_, targetHeight_);
}

// Draws one frame and leaves the finished picture bound at full size, so whatever is drawn next
// lands on top of it. Without an active camera it only fills the picture with the fog color, and
// stats_ keeps its fresh values.
void GlRenderer::renderScene(Scene& scene, int width, int height, double time, PictureTarget target) {
    ++frames_;
    // Looking for dead entries walks both caches, so it is done once in 120 frames; a freed mesh
    // can hold its GPU memory that long.
    if (frames_ % 120 == 0) {
        releaseUnused();
    }
    stats_ = RenderStats{};
    // Has to precede the choice of target and the aspect, which both read what it sets up.
    ensureTargets(width, height);
    const RenderSettings& rs = scene.system<RenderSettings>();

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    for (Object* root : scene.roots()) {
        collect(*root, renderers, cameras, lights);
    }
    Camera* camera = Camera::pickActive(cameras);
    if (camera == nullptr) {
        clearPicture(width, height, rs.fogColor, target);
        return;
    }
    choosePictureTarget(target);
    stats_.hadCamera = true;

    // Uses the target's size rather than the arguments, as ensureTargets has raised it to at least
    // 1.
    const float aspect = static_cast<float>(targetWidth_) / static_cast<float>(targetHeight_);
    FrameContext frame = makeFrameContext(rs, *camera, lights, aspect, time);
    buildDrawLists(renderers, frame);
    // The pass clock is optional; without one the laps do nothing.
    const auto lap = [this](Pass pass) {
        if (passClock_ != nullptr) {
            passClock_->lap(pass);
        }
    };
    if (passClock_ != nullptr) {
        passClock_->start();
    }
    // The order matters: the shadow pass fills frame.shadow, which the lit passes read, and
    // see-through surfaces come after the opaque ones and the sky so that there is something
    // behind them to blend with.
    shadowPass(frame);
    lap(Pass::Shadow);
    opaquePass(frame);
    lap(Pass::Opaque);
    skyPass(frame);
    lap(Pass::Sky);
    transparentPass(frame);
    lap(Pass::SeeThrough);
    // Brings a view drawn in its own target into the picture or the window, so it must follow the
    // last 3D pass.
    resolvePass();
    lap(Pass::Stretch);
    bindPicture();
}

// Returns the running total since the renderer was made, not the errors of this call. glGetError
// hands out one error at a time, hence the loop until it reports none.
int GlRenderer::checkErrors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ++errorCount_;
        // Each error code is logged on its first appearance only, so a fault repeated every frame
        // does not flood the log, though it is still counted.
        if (std::find(reported_.begin(), reported_.end(), e) == reported_.end()) {
            reported_.push_back(e);
            Log::error("render", "GL error 0x{:04x} while drawing (further ones of this kind are not logged)", e);
        }
        if (errorCount_ > 10000) {
            break;  // a lost context can report without end
        }
    }
    return errorCount_;
}

// Copies the picture to the window, stretching it if the sizes differ. Equal sizes use GL_NEAREST
// for an exact copy, others GL_LINEAR. Leaves the window's framebuffer bound.
void GlRenderer::present(int windowWidth, int windowHeight) {
    if (pictureInWindow_) {
        return;  // drawn there already
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      targetWidth_ == windowWidth && targetHeight_ == windowHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the picture back as tightly packed RGBA, top row first. It returns false and leaves the
// arguments alone when there is no picture target yet or the last frame went straight to the
// window, where picFbo_ does not hold it.
bool GlRenderer::readPicture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (picFbo_ == 0 || pictureInWindow_) {
        return false;
    }
    width = targetWidth_;
    height = targetHeight_;
    // The cast comes first so that the whole product is computed in std::size_t and not in int.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picFbo_);
    // Lets GL write the rows back to back, as the row size computed below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return true;
}

}  // namespace engine
