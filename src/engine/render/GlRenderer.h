// GlRenderer: draws a scene's meshes through its active camera with sky, fog and sun shadows.
// Only the window host makes one, after it has a GL 3.3 context; nothing else touches GL.
#pragma once

#include "engine/render/GlShader.h"
#include "engine/render/MeshChunks.h"
#include "engine/render/PassClock.h"
#include "engine/render/PictureTarget.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;
class Mesh;
class Texture;
class MeshRenderer;
class Camera;
class ProgramCache;
struct FrameContext;

// The numbers of the last drawn frame (benchmarks and the smoke test read them).
struct RenderStats {
    int drawCalls = 0;       // main pass
    int culled = 0;          // renderers outside the view, not drawn
    int shadowCasters = 0;   // shadow pass draws
    std::size_t triangles = 0;
    std::size_t shadowTriangles = 0;  // drawn into the shadow map
    bool hadCamera = false;
};

class GlRenderer {
public:
    struct Options {
        int shadowMapSize = 2048;  // texels per side, 0 turns shadows off
        int samples = 4;           // multisampling of the 3D picture, 1 = off
        bool fxaa = false;         // smooth edges with a post pass where multisampling is off
        bool softShadows = true;   // five filtered shadow lookups per pixel instead of one
        bool shadowScissor = true; // draw only the shadow-map texels the view can read; false: the whole map
        float renderScale = 1.0f;  // 3D view pixels per picture pixel, 0.25..1; the UI stays sharp.
                                   // Used without multisampling and edge smoothing only.
        const ProgramCache* programCache = nullptr;  // linked programs kept between runs (may be null)
        // A software rasteriser starts on a pass only when the pass is handed over: hand it the
        // 3D passes in pieces of about this many triangles, so its threads draw the first pieces
        // while the main thread still shades the vertices of the rest. 0: each pass whole.
        std::size_t handOverTriangles = 0;
    };

    GlRenderer();
    explicit GlRenderer(const Options& options);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds shaders and targets; false (logged) where the GL driver refuses them.
    bool init();

    // Draws `scene` into the picture of `width` × `height` pixels, offscreen or into the window
    // (`target`; the window only where the 3D view has a target of its own, else offscreen); the
    // picture stays bound as the draw target so that the UI can be drawn over it.
    void renderScene(Scene& scene, int width, int height, double time, PictureTarget target = PictureTarget::Offscreen);
    // Fills the picture with a plain color (no scene yet).
    void clearPicture(int width, int height, const glm::vec3& srgb, PictureTarget target = PictureTarget::Offscreen);
    // Binds this frame's single-sample picture (offscreen, or the window's back buffer) as the draw target.
    void bindPicture();
    // Shows the picture in the window's back buffer: copies the offscreen picture there, or
    // nothing when the frame was drawn into the window.
    void present(int windowWidth, int windowHeight);
    // The last picture was drawn into the window only: the offscreen one does not hold it.
    bool pictureInWindow() const { return pictureInWindow_; }
    // Reads the offscreen picture as RGBA rows, top row first; false before the first one, or
    // when the last picture went into the window only (draw it again offscreen to read it).
    bool readPicture(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // The 3D view's scale from now on, up to the one in the options (a dynamic render scale moves
    // it); without a scaled view (a scale of 1, multisampling, edge smoothing) nothing changes.
    void setRenderScale(float scale);
    float renderScale() const { return lowFbo_ != 0 ? viewScale_ : 1.0f; }

    const RenderStats& stats() const { return stats_; }
    // Times every pass of the frames drawn from now on (null: none); see PassClock.h.
    void setPassClock(PassClock* clock) { passClock_ = clock; }
    PassClock* passClock() const { return passClock_; }
    // Logs (once per kind) any error the GL driver has recorded; the count since start.
    int checkErrors();

    // GPU copies of CPU data, made at first use and dropped when the CPU object is gone.
    GLuint textureFor(const std::shared_ptr<Texture>& texture);
    // Drops the GPU copies whose meshes and textures are gone (also done every 120 frames); the
    // window host calls it when a scene ends, so a level's buffers leave with the level.
    void releaseUnused();
    std::size_t cachedMeshes() const { return meshes_.size(); }
    std::size_t cachedTextures() const { return textures_.size(); }
    // The 3D view's size in pixels as last drawn: the picture's, times renderScale below 1.
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> source;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::vector<MeshChunk>> chunks;  // per part, for large meshes only (MeshChunks.h)
    };
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        GLuint id = 0;
    };
    struct DrawItem {
        const MeshRenderer* renderer;
        GpuMesh* gpu;
        glm::mat4 model;
        float distance;       // along the view direction, m
        glm::vec3 center;     // world bounding sphere
        float radius;
        float scale;          // the model matrix's largest axis scale
    };

    // The passes of a frame, in the order renderScene runs them (RenderPasses.cpp).
    void buildDrawLists(const std::vector<MeshRenderer*>& renderers, const FrameContext& frame);
    void shadowPass(FrameContext& frame);
    void opaquePass(const FrameContext& frame);
    void skyPass(const FrameContext& frame);
    void transparentPass(const FrameContext& frame);
    void resolvePass();
    void setLitFrameUniforms(const FrameContext& frame);
    void drawLit(const std::vector<DrawItem>& items, bool transparentPass, const FrameContext& frame);
    std::size_t drawPartInView(const DrawItem& item, std::size_t part, const Frustum& view);
    // Counts `triangles` just drawn; hands the pass so far to the driver once the piece is full.
    void handOver(std::size_t triangles);

    GpuMesh* meshFor(const std::shared_ptr<Mesh>& mesh);
    void ensureTargets(int width, int height);
    void releaseTargets();
    void makeScaledTarget();
    void applyViewScale();
    void choosePictureTarget(PictureTarget target);

    Options options_;
    GlShader lit_, depth_, sky_, fxaa_;
    GLuint emptyVao_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint picFbo_ = 0, picColor_ = 0, picDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0;  // the 3D view before edge smoothing (fxaa only)
    GLuint lowFbo_ = 0, lowColor_ = 0, lowDepth_ = 0;  // the 3D view at renderScale (below 1 only)
    int targetWidth_ = 0, targetHeight_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;    // the 3D view's pixels: the picture's, or fewer
    int samples_ = 1;
    GLuint drawFbo_ = 0;            // this frame's picture: picFbo_, or 0 for the window's back buffer
    bool pictureInWindow_ = false;  // the last picture went into the window, not into picFbo_
    float viewScale_ = 1.0f;  // the scaled view's share of the picture now (<= options_.renderScale)
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<DrawItem> opaque_, transparent_;
    std::uint64_t frames_ = 0;
    int errorCount_ = 0;
    std::vector<GLenum> reported_;
    RenderStats stats_;
    PassClock* passClock_ = nullptr;
    std::size_t unhandedTriangles_ = 0;  // drawn since the last hand-over
};

}  // namespace engine
