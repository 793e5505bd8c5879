// The passes of GlRenderer::renderScene, in the order a frame runs them: draw lists, shadow map,
// opaque meshes, sky, see-through meshes, then the copy into the single-sample picture.
#include "engine/render/GlRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowScissor.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Texels around the view's rectangle in the shadow map that are drawn too (see shadowPass).
constexpr int kShadowRectMargin = 4;

glm::vec3 toLinear(const glm::vec3& c) {
    const glm::vec3 x = glm::max(c, glm::vec3(0.0f));
    return x * x;  // the shaders' gamma 2
}

void drawPart(const SubMesh& part) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(part.firstIndex) * sizeof(std::uint32_t)));
}

}  // namespace

FrameContext makeFrameContext(const RenderSettings& rs, const Camera& camera, const std::vector<Light*>& lights,
                              float aspect, double time) {
    glm::vec3 sunDir = rs.sunDirection;
    glm::vec3 sunColor = rs.sunColor;
    float sunIntensity = rs.sunIntensity;
    bool shadows = rs.sunShadows;
    if (!lights.empty()) {
        const Light* l = lights.front();
        sunDir = l->direction();
        sunColor = l->color;
        sunIntensity = l->intensity;
        shadows = l->shadows;
    }
    if (glm::length(sunDir) < 1e-6f) {
        sunDir = glm::vec3(0, -1, 0);
    }
    sunDir = glm::normalize(sunDir);

    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 proj = camera.projectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    return FrameContext{
        .settings = rs,
        .camera = camera,
        .time = time,
        .aspect = aspect,
        .view = view,
        .proj = proj,
        .viewProj = viewProj,
        .invViewProj = glm::inverse(viewProj),
        .frustum = Frustum(viewProj),
        .camPos = camera.transform().position(),
        .camFwd = camera.transform().forward(),
        .sunDir = sunDir,
        .toSun = -sunDir,
        .sunColor = sunColor,
        .sunIntensity = sunIntensity,
        .sunShadows = shadows,
        .shadow = {},
    };
}

void GlRenderer::buildDrawLists(const std::vector<MeshRenderer*>& renderers, const FrameContext& frame) {
    opaque_.clear();
    transparent_.clear();
    for (MeshRenderer* r : renderers) {
        DrawItem item{r, meshFor(r->mesh), r->transform().worldMatrix(), 0.0f, glm::vec3(0.0f), 0.0f, 1.0f};
        const Bounds& b = r->mesh->bounds();
        item.center = glm::vec3(item.model * glm::vec4(b.center(), 1.0f));
        item.scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                               glm::length(glm::vec3(item.model[2]))});
        item.radius = glm::length(b.size()) * 0.5f * item.scale;
        item.distance = glm::dot(item.center - frame.camPos, frame.camFwd);
        // A mesh may mix opaque and see-through parts; each part is drawn in its own pass.
        bool anyOpaque = false, anyTransparent = false;
        for (std::size_t p = 0; p < r->mesh->parts().size(); ++p) {
            const Material* m = r->materialFor(p);
            (m != nullptr && m->transparent ? anyTransparent : anyOpaque) = true;
        }
        if (anyOpaque) {
            opaque_.push_back(item);
        }
        if (anyTransparent) {
            transparent_.push_back(item);
        }
    }
}

// Shadow map: a fixed-size sphere around the part of the view that gets shadows, so the map
// neither swims when the camera turns nor shimmers when it moves (snapped to whole texels).
void GlRenderer::shadowPass(FrameContext& frame) {
    const RenderSettings& rs = frame.settings;
    ShadowFrame& shadow = frame.shadow;
    shadow.drawn = frame.sunShadows && shadowFbo_ != 0 && rs.shadowStrength > 0.0f;
    if (!shadow.drawn) {
        return;
    }
    const float dist = std::clamp(rs.shadowDistance, 10.0f, 400.0f);
    const float tanHalf = std::tan(glm::radians(std::clamp(frame.camera.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float halfDepth = dist * 0.5f;
    const float farHalfDiag = dist * tanHalf * std::sqrt(1.0f + frame.aspect * frame.aspect);
    shadow.radius = std::ceil(std::sqrt(halfDepth * halfDepth + farHalfDiag * farHalfDiag) * 0.8f);
    shadow.center = frame.camPos + frame.camFwd * halfDepth;
    const glm::vec3 up = std::abs(frame.toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), frame.sunDir, up);
    glm::vec3 c(lightView * glm::vec4(shadow.center, 1.0f));
    shadow.texelWorld = 2.0f * shadow.radius / static_cast<float>(options_.shadowMapSize);
    c.x = std::floor(c.x / shadow.texelWorld) * shadow.texelWorld;
    c.y = std::floor(c.y / shadow.texelWorld) * shadow.texelWorld;
    const float depthRange = shadow.radius + 250.0f;
    const glm::mat4 lightProj = glm::ortho(c.x - shadow.radius, c.x + shadow.radius, c.y - shadow.radius,
                                           c.y + shadow.radius, -c.z - depthRange, -c.z + depthRange);
    shadow.lightViewProj = lightProj * lightView;

    // Only points in the view and in the sphere read the map (past the sphere the shadow has faded
    // out), so only the texels over the view up to the sphere's far side are drawn.
    // The margin covers the lookup's normal bias (1.5 texels), the 2x2 compare filter and the
    // soft shadows' offsets (1.3 texels).
    const std::array<glm::vec3, 8> corners =
        viewCornersUpTo(frame.invViewProj, frame.camPos, frame.camFwd, halfDepth + shadow.radius);
    const int size = options_.shadowMapSize;
    const TexelRect rect = options_.shadowScissor ? shadowTexelRect(corners, shadow.lightViewProj, size, kShadowRectMargin)
                                                  : TexelRect{0, 0, size, size};
    if (rect.empty()) {
        return;  // the map is read nowhere this frame
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    unhandedTriangles_ = 0;  // a new target: the driver took what was drawn before
    glViewport(0, 0, size, size);
    // The whole map is cleared: a software rasteriser marks its tiles cleared for free, whereas a
    // scissored clear writes every texel.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 2.0f);
    depth_.use();
    depth_.set("uLightViewProj", shadow.lightViewProj);
    const Frustum lightBox(cropToRect(rect, size) * shadow.lightViewProj);
    for (const DrawItem& item : opaque_) {
        if (!item.renderer->castShadows || !lightBox.intersectsSphere(item.center, item.radius)) {
            continue;
        }
        const auto& parts = item.renderer->mesh->parts();
        glBindVertexArray(item.gpu->vao);
        depth_.set("uModel", item.model);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const Material* m = item.renderer->materialFor(p);
            if ((m != nullptr && (!m->castsShadows || m->transparent)) || parts[p].indexCount == 0) {
                continue;
            }
            const std::size_t drawn = drawPartInView(item, p, lightBox);
            stats_.shadowTriangles += drawn;
            handOver(drawn);
            ++stats_.shadowCasters;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// The lit shader's frame-wide uniforms: camera, sun, ambient, fog and the shadow map.
void GlRenderer::setLitFrameUniforms(const FrameContext& frame) {
    const RenderSettings& rs = frame.settings;
    const ShadowFrame& shadow = frame.shadow;
    lit_.use();
    lit_.set("uViewProj", frame.viewProj);
    lit_.set("uLightViewProj", shadow.lightViewProj);
    lit_.set("uNormalBias", shadow.texelWorld * 1.5f);
    lit_.set("uTime", static_cast<float>(std::fmod(frame.time, 10000.0)));
    lit_.set("uToSun", frame.toSun);
    lit_.set("uSunColor", toLinear(frame.sunColor) * frame.sunIntensity);
    lit_.set("uAmbSky", toLinear(rs.ambientSky) * rs.ambientIntensity);
    lit_.set("uAmbGround", toLinear(rs.ambientGround) * rs.ambientIntensity);
    lit_.set("uFogColor", rs.fogColor);
    lit_.set("uFog", glm::vec2(rs.fogStart, rs.fogEnd));
    lit_.set("uCamPos", frame.camPos);
    lit_.set("uExposure", std::clamp(rs.exposure, 0.25f, 4.0f));
    lit_.set("uShadowOn", shadow.drawn ? 1.0f : 0.0f);
    lit_.set("uShadowStrength", std::clamp(rs.shadowStrength, 0.0f, 1.0f));
    lit_.set("uShadowFade", glm::vec4(shadow.center, shadow.radius));
    lit_.set("uShadowTexel", 1.0f / static_cast<float>(std::max(1, options_.shadowMapSize)));
    lit_.set("uTex", 0);
    lit_.set("uShadow", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glActiveTexture(GL_TEXTURE0);
}

// The parts of `items` that are see-through (or not), through the lit shader.
void GlRenderer::drawLit(const std::vector<DrawItem>& items, bool transparentPass, const FrameContext& frame) {
    for (const DrawItem& item : items) {
        if (!frame.frustum.intersectsSphere(item.center, item.radius)) {
            ++stats_.culled;
            continue;
        }
        const auto& parts = item.renderer->mesh->parts();
        glBindVertexArray(item.gpu->vao);
        lit_.set("uModel", item.model);
        lit_.set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(item.model))));
        for (std::size_t p = 0; p < parts.size(); ++p) {
            if (parts[p].indexCount == 0) {
                continue;
            }
            static const Material kPlain;
            const Material* m = item.renderer->materialFor(p);
            if (m == nullptr) {
                m = &kPlain;
            }
            if (m->transparent != transparentPass) {
                continue;
            }
            lit_.set("uColor", m->color());
            lit_.set("uEmission", m->emission());
            lit_.set("uGloss", std::clamp(m->gloss, 0.0f, 1.0f));
            lit_.set("uUnlit", m->unlit ? 1 : 0);
            lit_.set("uWave", m->wave);
            glBindTexture(GL_TEXTURE_2D, textureFor(m->mainTexture()));
            if (m->doubleSided) {
                glDisable(GL_CULL_FACE);
            }
            const std::size_t drawn = drawPartInView(item, p, frame.frustum);
            stats_.triangles += drawn;
            handOver(drawn);
            if (m->doubleSided) {
                glEnable(GL_CULL_FACE);
            }
            ++stats_.drawCalls;
        }
    }
}

// Part `part` of an item whose vertex array is bound: whole, or for a large mesh only its chunks
// in `view` (MeshChunks.h), in the mesh's own order. The triangles drawn.
std::size_t GlRenderer::drawPartInView(const DrawItem& item, std::size_t part, const Frustum& view) {
    const SubMesh& whole = item.renderer->mesh->parts()[part];
    if (part >= item.gpu->chunks.size()) {
        drawPart(whole);
        return whole.indexCount / 3;
    }
    std::size_t indices = 0;
    for (const IndexRun& run : visibleRuns(item.gpu->chunks[part], item.model, item.scale, view)) {
        drawPart(SubMesh{run.firstIndex, run.indexCount});
        indices += run.indexCount;
    }
    return indices / 3;
}

void GlRenderer::handOver(std::size_t triangles) {
    if (options_.handOverTriangles == 0) {
        return;
    }
    unhandedTriangles_ += triangles;
    if (unhandedTriangles_ >= options_.handOverTriangles) {
        glFlush();
        unhandedTriangles_ = 0;
    }
}

// Main pass into the multisampled picture (or straight into the plain one).
void GlRenderer::opaquePass(const FrameContext& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ != 0 ? msFbo_ : sceneFbo_ != 0 ? sceneFbo_ : lowFbo_ != 0 ? lowFbo_ : picFbo_);
    unhandedTriangles_ = 0;
    glViewport(0, 0, viewWidth_, viewHeight_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    setLitFrameUniforms(frame);
    // Nearest first, so hidden surfaces fail the depth test before they are shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    drawLit(opaque_, false, frame);
}

// The sky last among the opaque things: only pixels nothing covers are shaded. It sits at the
// far plane, behind everything, and writes no depth.
void GlRenderer::skyPass(const FrameContext& frame) {
    const RenderSettings& rs = frame.settings;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky_.use();
    sky_.set("uInvViewProj", frame.invViewProj);
    sky_.set("uTop", toLinear(rs.skyTopColor));
    sky_.set("uHorizon", toLinear(rs.skyHorizonColor));
    sky_.set("uBottom", toLinear(rs.skyBottomColor));
    sky_.set("uToSun", frame.toSun);
    sky_.set("uSunColor", toLinear(frame.sunColor));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// See-through parts, farthest first, blended over what is there and writing no depth; leaves the
// 3D state switched off.
void GlRenderer::transparentPass(const FrameContext& frame) {
    lit_.use();
    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawLit(transparent_, true, frame);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// The 3D view into this frame's single-sample picture (offscreen, or the window's back buffer,
// which the stretch covers whole, so it needs no clear): resolved from the multisampled one,
// smoothed by the edge filter, or stretched from the scaled view.
void GlRenderer::resolvePass() {
    if (lowFbo_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, lowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo_);
        glBlitFramebuffer(0, 0, viewWidth_, viewHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else if (msFbo_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo_);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else if (sceneFbo_ != 0) {
        bindPicture();
        fxaa_.use();
        fxaa_.set("uTex", 0);
        fxaa_.set("uTexel", glm::vec2(1.0f / static_cast<float>(targetWidth_), 1.0f / static_cast<float>(targetHeight_)));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
}

}  // namespace engine
