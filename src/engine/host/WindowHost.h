// WindowHost: the main loop with a real window: SDL2 events into the engine's input, an OpenGL
// 3.3 picture of the active scene and its UI, screenshots, focus pause and a frame limiter.
#pragma once

#include "engine/host/Host.h"
#include "engine/render/DynamicRenderScale.h"
#include "engine/render/PictureTarget.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/UiViewport.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GlRenderer;
class ProgramCache;
class UiRenderer;
class Scene;

// How the window takes the screen: a window, the display switched to the window's size, or a
// window without borders that covers the desktop at its own resolution.
enum class WindowMode { Windowed, Fullscreen, Borderless };

struct WindowOptions {
    int width = 1280;              // window size, pixels, >= 64
    int height = 720;
    WindowMode mode = WindowMode::Windowed;  // F11 toggles between windowed and the last full mode
    bool vsync = true;             // wait for the display between frames
    int frameCap = 0;              // frames per second at most, over the game's own target; 0 no cap
    bool showFrameRate = false;    // the frames per second in the window's title, once a second
    int samples = 0;               // multisampling of the 3D picture: 1 off, 0 auto (4 on a GPU, off
                                   // on a software rasteriser, where it would halve the frame rate)
    int shadowMapSize = 2048;      // texels per side at High (Low: half, a quarter of the map to clear
                                   // and fill on a software rasteriser), 0 turns sun shadows off
    RenderQuality quality = RenderQuality::Auto;  // Low: one shadow lookup per pixel; High: five (softer edges)
    float renderScale = 0.0f;      // Low's 3D view, a share of the picture's width and height: 0 moves
                                   // it between 0.7 and 0.5 to hold 60 fps, else it stays as given
    bool smoothEdges = false;      // a post pass that smooths edges where multisampling is off: prettier
                                   // screenshots, but a quarter more frame time on a software rasteriser
    float uiScale = 0.0f;          // how large the UI is drawn, 0.75..2 (engine/render/UiScale.h); 0: auto from the DPI
    bool pauseOnFocusLoss = true;  // time scale 0 and the sound lowered while another window has focus
    bool sound = true;             // open the sound card (the mixer stays silent without one)
    double fixedFrameTime = 0.0;   // s per frame as the game sees it; 0 = the real frame time
    bool allowOffscreen = false;   // accept SDL's invisible "offscreen" driver when there is no display
                                   // (screenshots without Xvfb); otherwise no display fails create()
    // The active scene runs frames, undrawn, between the steps of create() (before the window,
    // after the GL context, after the renderer), so its real-time waits and background loads go
    // on while the driver loads; the first drawn frame can then already be the next scene's.
    bool framesWhileCreating = false;
    std::string title = "Skyramp";
    // Where linked shader programs are cached between runs; empty turns the cache off. Unset
    // (the default) means the user's cache folder ($XDG_CACHE_HOME/skyramp, else ~/.cache/skyramp).
    std::optional<std::filesystem::path> shaderCacheFolder{};
};

class WindowHost : public Host {
public:
    explicit WindowHost(Engine& engine, WindowOptions options = {});
    WindowHost(Engine& engine, int width, int height, bool fullscreen);
    ~WindowHost() override;

    // Starts SDL's video (the display connection, the input devices) without a window, so that a
    // caller can do other work beside it; create() does it when it was not done. False, with
    // the reason logged, where there is no display.
    bool startVideo();
    // Opens the window and its GL context. False, with a message in the log that says what is
    // missing, where there is no display or no OpenGL 3.3 core; nothing else is left open then.
    bool create();
    bool created() const { return window_ != nullptr; }
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...), empty before create().
    std::string videoDriver() const;

    bool runFrame() override;
    double frameTime() const override { return frameTime_; }
    // A PNG of the last drawn picture (3D view and UI) at the window's pixel size.
    bool screenshot(const std::string& path, std::string& error) override;
    // The last drawn picture as RGBA rows, top row first (what screenshot writes); false before
    // the first frame. A picture drawn straight into the window is drawn again offscreen for it.
    bool readPicture(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Where frames are drawn: into the window at Low, offscreen at High.
    PictureTarget pictureTarget() const;
    bool headless() const override { return false; }

    // Windowed, or the full mode asked for at start (borderless unless that was Fullscreen).
    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // The window's size the last time it was shown windowed (what a next start reopens at), points.
    int windowedWidth() const { return windowedWidth_; }
    int windowedHeight() const { return windowedHeight_; }
    // The window gained (true) or lost (false) the keyboard focus, or was minimised (false): the
    // run pauses and the sound drops to kBackgroundVolume while away (the mixer's duck), unless
    // pauseOnFocusLoss is off. The SDL
    // events arrive here; tests call it directly, with no window.
    void focusChanged(bool focused);
    bool pausedByFocus() const { return pausedByFocus_; }
    static constexpr float kBackgroundVolume = 0.2f;  // of the mix, while the window is away
    // The frames per second the limiter keeps to: the game's target (0 none) lowered to the cap.
    static int pacedFrameRate(int gameTarget, int cap);
    // Where the 1280×720 UI sits in the window now.
    const UiViewport& uiViewport() const { return viewport_; }
    // The share of the largest fitting UI drawn (engine::uiScaleShare of the options' scale and
    // the display's DPI, taken at create()).
    float uiShare() const { return uiShare_; }
    // The window's drawable size, pixels.
    int pictureWidth() const { return drawableWidth_; }
    int pictureHeight() const { return drawableHeight_; }
    GlRenderer* renderer() const { return renderer_.get(); }
    // Real time spent on the last frame's drawing and buffer swap, s.
    double lastDrawTime() const { return lastDrawTime_; }
    // Frames that showed a new picture; a frame in which nothing visible changed presents none.
    long presentedFrames() const { return presentedFrames_; }
    // The quality in use (Auto resolved at create()).
    RenderQuality quality() const { return quality_; }
    // The 3D view's share of the picture's width and height now (1 at High).
    float renderScale() const;

private:
    void destroyWindow();
    void quitVideo();
    bool makeRenderer();
    void openSound();
    // One undrawn frame of the active scene while create() runs (framesWhileCreating).
    void runCreationFrame();
    void handlePadEvent(const SDL_Event& e);
    void chooseUiShare();
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    void draw(Scene& scene);
    std::uint64_t frameSignature(std::uint64_t stage, std::uint64_t ui) const;
    // Whether a frame of `signature` differs from the kept picture; when it does, the caller
    // draws it and the kept picture is taken to be that frame's.
    bool takesNewPicture(std::uint64_t signature);
    void adaptRenderScale(double busySeconds);
    void composePicture();
    // Draws a held background scene once, unseen, after the frame's own picture is shown.
    void readyHeldScene();
    // The picture before a scene is active: the sky's color rather than whatever the buffer held.
    static constexpr glm::vec3 kNoSceneColor{0.72f, 0.86f, 0.96f};
    void updateViewport();
    void focusLost();
    void focusGained();
    void limitFrameRate();
    void showFrameRate();
    glm::vec2 windowPointToUi(float x, float y) const;
    int pointerIdFor(std::int64_t finger, bool allocate);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<ProgramCache> programCache_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    UiViewport viewport_;
    float uiShare_ = 1.0f;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    int framesCounted_ = 0;
    std::chrono::steady_clock::time_point countStart_{};
    bool fullscreen_ = false;
    bool closed_ = false;
    bool drewThisFrame_ = false;
    bool mouseDown_ = false;
    bool screenAwake_ = false;
    bool soundOpened_ = false;
    bool videoStarted_ = false;
    bool hadFocus_ = false;
    bool pausedByFocus_ = false;
    bool soundLoweredByFocus_ = false;
    float scaleBeforeFocusLoss_ = 1.0f;
    double frameTime_ = 1.0 / 60.0;
    double lastDrawTime_ = 0.0;
    RenderQuality quality_ = RenderQuality::High;
    std::optional<DynamicRenderScale> dynamicScale_;  // Low without a fixed render scale
    float pendingScale_ = 0.0f;        // its next scale, taken at the next drawn picture (0: none)
    std::uint64_t lastSignature_ = 0;  // of the picture in the offscreen target
    bool pictureValid_ = false;        // that picture exists (false after create and resizes)
    bool pictureChanged_ = false;      // this frame drew a new picture
    bool presentAgain_ = false;        // the window system asks for the picture again
    const Scene* lastScene_ = nullptr;  // drawn last frame (compared only, never dereferenced)
    const Scene* readiedScene_ = nullptr;  // the held scene readyHeldScene drew (compared only)
    long presentedFrames_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point nextDeadline_{};
    std::map<std::int64_t, int> fingers_;
    std::map<int, _SDL_GameController*> controllers_;
};

}  // namespace engine
