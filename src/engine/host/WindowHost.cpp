#include "engine/host/WindowHost.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/UiScale.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <thread>

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
// The 3D view's share of the picture's width and height at Low quality: half the pixels to shade
// on a software rasteriser, while the UI over it keeps the full resolution.
constexpr float kLowRenderScale = 0.7f;
// How far the dynamic render scale may go when frames run over their budget: 0.4 of the width
// and height (a sixth of the pixels), where the course and the car still read clearly; on two
// llvmpipe cores it takes a sixth off the frame's CPU against 0.5.
constexpr float kLowestRenderScale = 0.4f;
// On llvmpipe a driving frame's opaque pass is about 40k triangles: handed over in pieces of 4000
// its two rasterizer threads start while the main thread still submits, instead of waiting idle.
constexpr std::size_t kSoftwareHandOverTriangles = 4000;

const char* axisName(SDL_GameControllerAxis axis) {
    // The input layer names the triggers its own way; the sticks keep SDL's names.
    switch (axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "triggerleft";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "triggerright";
        default: return SDL_GameControllerGetStringForAxis(axis);
    }
}
}  // namespace

WindowHost::WindowHost(Engine& engine, WindowOptions options) : Host(engine), options_(std::move(options)) {
    options_.width = std::max(64, options_.width);
    options_.height = std::max(64, options_.height);
    windowedWidth_ = options_.width;
    windowedHeight_ = options_.height;
}

WindowHost::WindowHost(Engine& engine, int width, int height, bool fullscreen)
    : WindowHost(engine, WindowOptions{.width = width, .height = height,
                                   .mode = fullscreen ? WindowMode::Borderless : WindowMode::Windowed}) {}

WindowHost::~WindowHost() {
    destroyWindow();
    if (videoStarted_) {
        quitVideo();
    }
}

bool WindowHost::create() {
    if (window_ != nullptr) {
        return true;
    }
    engine().setScreenSize(static_cast<int>(UiViewport::kUiWidth), static_cast<int>(UiViewport::kUiHeight));
    runCreationFrame();
    if (!startVideo()) {
        return false;
    }
    // Touches arrive as finger events only; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.mode == WindowMode::Borderless) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (options_.mode == WindowMode::Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (window_ == nullptr) {
        Log::error("render", "no window can be opened: {}", SDL_GetError());
        quitVideo();
        return false;
    }
    openSound();
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log::error("render", "OpenGL 3.3 core is not available here ({}); update the graphics driver "
                   "(Mesa: libgl1-mesa-dri) or run with --headless", SDL_GetError());
        destroyWindow();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        Log::error("render", "the driver offers OpenGL {}.{} ('{}'), Skyramp needs 3.3 core; run with --headless instead",
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10,
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        destroyWindow();
        return false;
    }
    Log::info("render", "OpenGL {} on '{}' (video driver '{}')", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    if (options_.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!options_.vsync) {
        SDL_GL_SetSwapInterval(0);
    }

    runCreationFrame();
    if (!makeRenderer()) {
        return false;
    }
    runCreationFrame();
    fullscreen_ = options_.mode != WindowMode::Windowed;
    chooseUiShare();
    updateViewport();
    engine().setDrawHook([this](Scene& scene) { draw(scene); });

    // After creation frames the first frame counts the real time since the last of them.
    if (lastFrame_ == Clock::time_point{}) {
        lastFrame_ = Clock::now();
    }
    nextDeadline_ = Clock::now();
    return true;
}

// The renderer for the driver: the quality (Auto: Low on a software rasteriser), its render scale
// and shadows, and the shader programs. False, with the window closed, when the driver refuses them.
bool WindowHost::makeRenderer() {
    const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                          rendererName.find("softpipe") != std::string::npos ||
                          rendererName.find("swrast") != std::string::npos;
    quality_ = options_.quality != RenderQuality::Auto ? options_.quality
               : software                              ? RenderQuality::Low
                                                       : RenderQuality::High;
    int samples = options_.samples;
    if (samples <= 0) {
        samples = software ? 1 : 4;
    }
    const float lowScale = options_.renderScale > 0.0f ? std::clamp(options_.renderScale, 0.25f, 1.0f) : kLowRenderScale;
    if (quality_ == RenderQuality::Low && options_.renderScale <= 0.0f) {
        dynamicScale_.emplace(DynamicRenderScale::Options{.highest = kLowRenderScale, .lowest = kLowestRenderScale});
    }
    programCache_ = std::make_unique<ProgramCache>(options_.shaderCacheFolder.value_or(ProgramCache::defaultFolder()));
    renderer_ = std::make_unique<GlRenderer>(GlRenderer::Options{.shadowMapSize = quality_ == RenderQuality::High ? options_.shadowMapSize
                                                                                                   : options_.shadowMapSize / 2,
                                                                 .samples = samples,
                                                                 .fxaa = options_.smoothEdges,
                                                                 .softShadows = quality_ == RenderQuality::High,
                                                                 .renderScale = quality_ == RenderQuality::High ? 1.0f : lowScale,
                                                                 .programCache = programCache_.get(),
                                                                 .handOverTriangles = software ? kSoftwareHandOverTriangles : 0});
    Log::info("render", "{} quality{}", quality_ == RenderQuality::High ? "high" : "low",
              options_.quality == RenderQuality::Auto ? (software ? " (a software rasteriser)" : " (a GPU)") : "");
    ui_ = std::make_unique<UiRenderer>();
    if (!renderer_->init() || !ui_->init(programCache_.get())) {
        Log::error("render", "the GL driver refused Skyramp's shaders; run with --headless instead");
        destroyWindow();
        return false;
    }
    return true;
}

// How much of the window's fit the UI fills: the chosen scale, or the display's DPI on Auto.
void WindowHost::chooseUiShare() {
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &dpi, nullptr, nullptr) != 0) {
        dpi = 0.0f;  // the display does not say: the automatic scale is 1
    }
    uiShare_ = uiScaleShare(options_.uiScale, dpi);
    const std::string chosen = options_.uiScale > 0.0f ? fmt::format("{:.0f} %", options_.uiScale * 100.0f) : "auto";
    Log::info("render", "UI scale {} on a display of {:.0f} dpi: drawn at {:.0f} % of the window's fit", chosen, dpi,
              uiShare_ * 100.0f);
}

std::string WindowHost::videoDriver() const {
    const char* d = window_ != nullptr ? SDL_GetCurrentVideoDriver() : nullptr;
    return d != nullptr ? d : "";
}

void WindowHost::destroyWindow() {
    if (window_ == nullptr) {
        return;
    }
    engine().setDrawHook(nullptr);
    if (soundOpened_) {
        if (auto* mixer = engine().findSystem<AudioMixer>()) {
            mixer->useSilentBackend();
        }
        soundOpened_ = false;
    }
    for (auto& [id, pad] : controllers_) {
        SDL_GameControllerClose(pad);
    }
    controllers_.clear();
    if (screenAwake_) {
        SDL_EnableScreenSaver();
        screenAwake_ = false;
    }
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
        ui_.reset();
        renderer_.reset();
        programCache_.reset();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    quitVideo();
}

void WindowHost::updateViewport() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    drawableWidth_ = std::max(1, drawableWidth_);
    drawableHeight_ = std::max(1, drawableHeight_);
    viewport_ = UiViewport::fit(drawableWidth_, drawableHeight_, UiViewport::kUiWidth, UiViewport::kUiHeight, uiShare_);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        windowedWidth_ = windowWidth_;
        windowedHeight_ = windowHeight_;
    }
}

void WindowHost::setFullscreen(bool fullscreen) {
    if (window_ == nullptr || fullscreen == fullscreen_) {
        return;
    }
    const Uint32 full = options_.mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? full : 0) != 0) {
        Log::warn("render", "fullscreen switch refused: {}", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    updateViewport();
}

glm::vec2 WindowHost::windowPointToUi(float x, float y) const {
    // Mouse positions come in window points, which differ from drawable pixels on high-DPI screens.
    const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    return viewport_.windowToUi(glm::vec2(x * sx, y * sy));
}

int WindowHost::pointerIdFor(std::int64_t finger, bool allocate) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    if (!allocate) {
        return -1;
    }
    // The smallest free id from 1 up, so that ids stay small and stable while a finger is down.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) {
        ++id;
    }
    fingers_.emplace(finger, id);
    return id;
}

void WindowHost::focusChanged(bool focused) {
    focused ? focusGained() : focusLost();
}

void WindowHost::focusLost() {
    if (!options_.pauseOnFocusLoss || pausedByFocus_ || !hadFocus_) {
        return;
    }
    pausedByFocus_ = true;
    scaleBeforeFocusLoss_ = engine().time().timeScale();
    engine().time().setTimeScale(0.0f);
    // Lowered, not stopped: the music goes on quietly in the background, and the game's own pause
    // state stays the game's while we are away.
    if (auto* mixer = engine().findSystem<AudioMixer>(); mixer != nullptr) {
        mixer->setDuck(kBackgroundVolume);
        soundLoweredByFocus_ = true;
    }
}

void WindowHost::focusGained() {
    hadFocus_ = true;
    if (!pausedByFocus_) {
        return;
    }
    pausedByFocus_ = false;
    // A time scale the game set meanwhile (its own pause menu) wins over ours.
    if (engine().time().timeScale() == 0.0f) {
        engine().time().setTimeScale(scaleBeforeFocusLoss_);
    }
    if (soundLoweredByFocus_) {
        soundLoweredByFocus_ = false;
        if (auto* mixer = engine().findSystem<AudioMixer>(); mixer != nullptr) {
            mixer->setDuck(1.0f);
        }
    }
}

void WindowHost::handleEvent(const SDL_Event& e) {
    Input& input = engine().input();
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            engine().app().quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: updateViewport(); break;
                // The window system lost what we showed: show the kept picture again.
                case SDL_WINDOWEVENT_EXPOSED: presentAgain_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: focusChanged(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focusChanged(true); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) {
                break;
            }
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) {
                setFullscreen(!fullscreen_);
            }
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (name != nullptr && name[0] != '\0') {
                input.setKey(name, down);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            input.pushPointer(RawPointer{0, mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                                         windowPointToUi(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
                const float notches = static_cast<float>(e.wheel.y);
                input.addWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
                break;
            }
            input.pushPointer(RawPointer{0, PointerPhase::Move,
                                         windowPointToUi(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = pointerIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) {
                break;
            }
            const glm::vec2 p = windowPointToUi(e.tfinger.x * static_cast<float>(windowWidth_),
                                                e.tfinger.y * static_cast<float>(windowHeight_));
            const PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            input.pushPointer(RawPointer{id, phase, p});
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handlePadEvent(e); break;
        default: break;
    }
}

// A pad plugged in or out, a stick moved, a button pressed or let go.
void WindowHost::handlePadEvent(const SDL_Event& e) {
    Input& input = engine().input();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (controllers_.count(id) == 0) {
                    controllers_.emplace(id, pad);
                    Log::info("render", "game controller '{}' connected", SDL_GameControllerName(pad));
                } else {
                    SDL_GameControllerClose(pad);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // Nothing may stay held by a pad that is gone.
                for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
                    input.setAxis(axisName(static_cast<SDL_GameControllerAxis>(a)), 0.0f);
                }
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                    if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b))) {
                        input.setButton(n, false);
                    }
                }
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (const char* n = axisName(axis)) {
                input.setAxis(n, v);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                input.setButton(n, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        default: break;
    }
}

void WindowHost::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handleEvent(e);
    }
}

void WindowHost::draw(Scene& scene) {
    const auto start = Clock::now();
    drewThisFrame_ = true;
    if (&scene != lastScene_) {
        // The last scene is gone: its meshes' GPU buffers go now, and the memory its objects
        // held goes back to the system instead of staying in the allocator's free lists (the
        // background scene builds leave it spread over their own arenas).
        lastScene_ = &scene;
        renderer_->releaseUnused();
        malloc_trim(0);
        Log::info("render", "scene '{}' first drawn {:.0f} ms after the engine started; {} meshes and {} textures "
                  "kept on the GPU from before", scene.name(), engine().time().realTime() * 1e3,
                  renderer_->cachedMeshes(), renderer_->cachedTextures());
    }
    // A frame that would look exactly like the last one is not drawn: the picture stays as it
    // is (screenshots read it) and nothing new is presented.
    ui_->prepare(scene, viewport_);
    const std::uint64_t signature = frameSignature(stageSignature(scene, engine().time().time()),
                                                   uiSignature(ui_->geometry()));
    if (takesNewPicture(signature)) {
        if (pendingScale_ > 0.0f) {
            renderer_->setRenderScale(pendingScale_);
            pendingScale_ = 0.0f;
        }
        renderer_->renderScene(scene, drawableWidth_, drawableHeight_, engine().time().time(), pictureTarget());
        ui_->draw(*renderer_, viewport_);
        if (renderer_->stats().hadCamera && renderer_->passClock() != nullptr) {
            renderer_->passClock()->lap(Pass::Ui);
        }
    }
    lastDrawTime_ = std::chrono::duration<double>(Clock::now() - start).count();
}

void WindowHost::adaptRenderScale(double busySeconds) {
    // Only frames that drew a 3D view say what the view costs.
    // The new scale is taken at the next drawn picture: until then the renderer keeps the scale
    // of the one shown, which a screenshot draws again.
    if (dynamicScale_ && drewThisFrame_ && renderer_->stats().hadCamera && dynamicScale_->addFrame(busySeconds)) {
        pendingScale_ = dynamicScale_->scale();
    }
}

float WindowHost::renderScale() const { return renderer_ != nullptr ? renderer_->renderScale() : 1.0f; }

std::uint64_t WindowHost::frameSignature(std::uint64_t stage, std::uint64_t ui) const {
    FrameSignature s;
    s.add(stage);
    s.add(ui);
    s.add(drawableWidth_);
    s.add(drawableHeight_);
    return s.value();
}

bool WindowHost::takesNewPicture(std::uint64_t signature) {
    // A picture drawn straight into the window has no copy to show again: the window system's
    // request for it draws the frame anew.
    const bool redrawForWindow = presentAgain_ && renderer_->pictureInWindow();
    if (pictureValid_ && signature == lastSignature_ && !redrawForWindow) {
        return false;
    }
    lastSignature_ = signature;
    pictureValid_ = true;
    pictureChanged_ = true;
    return true;
}

bool WindowHost::runFrame() {
    if (window_ == nullptr) {
        Log::error("render", "runFrame without a window: call create() first (and check its result)");
        return false;
    }
    if (closed_ || engine().app().quitRequested()) {
        return false;
    }
    pollEvents();
    if (closed_) {
        return false;
    }
    const bool awake = engine().app().keepScreenAwake();
    if (awake != screenAwake_) {
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        screenAwake_ = awake;
    }

    const auto now = Clock::now();
    double real = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (real <= 0.0) {
        real = 1.0 / 60.0;
    }
    frameTime_ = options_.fixedFrameTime > 0.0 ? options_.fixedFrameTime : real;

    drewThisFrame_ = false;
    pictureChanged_ = false;
    const auto busyStart = Clock::now();
    engine().frame(frameTime_);
    if (!drewThisFrame_) {
        // No active scene yet: show the sky color rather than whatever the buffer held.
        if (takesNewPicture(frameSignature(0, 0))) {
            renderer_->clearPicture(drawableWidth_, drawableHeight_, kNoSceneColor, pictureTarget());
        }
    }
    if (pictureChanged_ || presentAgain_) {
        const auto swapStart = Clock::now();
        renderer_->present(drawableWidth_, drawableHeight_);
        SDL_GL_SwapWindow(window_);
        renderer_->checkErrors();
        lastDrawTime_ += std::chrono::duration<double>(Clock::now() - swapStart).count();
        presentAgain_ = false;
        ++presentedFrames_;
        adaptRenderScale(std::chrono::duration<double>(Clock::now() - busyStart).count());
    }

    // Right after the frame is shown, before the wait for the next one: on a slow machine the
    // boot's first frame can end past its wait, leaving no frame that presents nothing.
    readyHeldScene();
    limitFrameRate();
    if (options_.showFrameRate) {
        showFrameRate();
    }
    return !engine().app().quitRequested();
}

int WindowHost::pacedFrameRate(int gameTarget, int cap) {
    return cap > 0 && (gameTarget <= 0 || cap < gameTarget) ? cap : gameTarget;
}

void WindowHost::limitFrameRate() {
    // Frame limiter on top of vsync, for displays faster than the game's target and for
    // drivers (Xvfb, some laptops) that do not wait at all. The player's cap bounds the game's
    // own target from above (and stands in for it where the game sets none).
    // Without a target rate a frame that presented nothing still waits a 60th of a second rather
    // than spin.
    const int target = pacedFrameRate(engine().app().targetFrameRate(), options_.frameCap);
    const int fps = target > 0 ? target : (pictureChanged_ ? 0 : 60);
    if (fps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        nextDeadline_ += period;
        const auto after = Clock::now();
        if (nextDeadline_ < after - period) {
            nextDeadline_ = after;  // far behind (a stall): start counting again from now
        } else if (nextDeadline_ > after) {
            std::this_thread::sleep_until(nextDeadline_);
        }
    }
}

void WindowHost::showFrameRate() {
    // Frames that showed a new picture count: an unchanged frame is not drawn, so it would
    // flatter the figure.
    if (pictureChanged_) {
        ++framesCounted_;
    }
    const auto now = Clock::now();
    if (countStart_ == Clock::time_point{}) {
        countStart_ = now;
        return;
    }
    const double elapsed = std::chrono::duration<double>(now - countStart_).count();
    if (elapsed >= 1.0) {
        const std::string title = fmt::format("{} - {:.0f} fps", options_.title, framesCounted_ / elapsed);
        SDL_SetWindowTitle(window_, title.c_str());
        framesCounted_ = 0;
        countStart_ = now;
    }
}

}  // namespace engine
