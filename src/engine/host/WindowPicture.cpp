// WindowHost's picture after it is drawn: where a frame goes (the window at Low, offscreen at
// High), and reading the last one back for screenshots, drawn again offscreen where it went
// straight into the window.
#include "engine/host/WindowHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/UiRenderer.h"

namespace engine {

bool WindowHost::screenshot(const std::string& path, std::string& error) {
    if (window_ == nullptr || renderer_ == nullptr) {
        error = "no window: the screenshot needs a window that was created";
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPicture(rgba, w, h)) {
        error = "nothing has been drawn yet: run a frame first";
        return false;
    }
    // The picture is opaque; GL may leave stray alpha from blending.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    if (!writePng(path, w, h, rgba, error)) {
        Log::warn("render", "screenshot failed: {}", error);
        return false;
    }
    return true;
}

PictureTarget WindowHost::pictureTarget() const {
    // Low is for software rasterisers, where copying a full-size offscreen picture to the window
    // costs as much as a pass of its own; High keeps the offscreen picture.
    return quality_ == RenderQuality::Low ? PictureTarget::Window : PictureTarget::Offscreen;
}

bool WindowHost::readPicture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (renderer_ == nullptr) {
        return false;
    }
    if (renderer_->pictureInWindow()) {
        composePicture();
    }
    return renderer_->readPicture(rgba, width, height);
}

void WindowHost::composePicture() {
    // The window's back buffer cannot be read once swapped, so the frame is drawn again into the
    // offscreen picture from the scene as it stands. Between frames, where the console and
    // --screenshot take their pictures, that is the frame the window shows.
    Scene* scene = engine().activeScene();
    if (scene == nullptr) {
        renderer_->clearPicture(drawableWidth_, drawableHeight_, kNoSceneColor);
        return;
    }
    ui_->prepare(*scene, viewport_);
    renderer_->renderScene(*scene, drawableWidth_, drawableHeight_, engine().time().time());
    ui_->draw(*renderer_, viewport_);
}

void WindowHost::readyHeldScene() {
    // The boot holds the menu, built in the background, until its wait is over. The first
    // drawing of a scene's UI is what costs: its textures uploaded, its glyph atlases baked, and
    // on a software rasteriser the code for each of its ways of drawing built. Drawn once here,
    // unseen, into the target this frame drew, its first shown frame costs only a frame. (Its 3D
    // view has nothing to draw before it switches in: no renderer of it is enabled yet.)
    Scene* held = engine().scenes().heldScene();
    const bool fresh = held != nullptr && held != readiedScene_;
    readiedScene_ = held;
    if (!fresh) {
        return;
    }
    ui_->drawUnseen(*held, *renderer_, viewport_);
    // What the picture holds is not the active scene's: the next frame draws that again.
    pictureValid_ = false;
}

}  // namespace engine
