// Run only by WindowSmoke (WindowSmokeTest.cpp) inside xvfb-run: Low draws its frames straight
// into the window and High offscreen, and at both the window shows what a screenshot reads, also
// after the window system asks for the picture again (an expose) on a still frame.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

namespace {

// What the window shows, as the X server holds it, top row first (RGBA, alpha 255).
std::vector<std::uint8_t> windowPixels(int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        ADD_FAILURE() << "not an X11 window";
        return rgba;
    }
    XSync(info.info.x11.display, False);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        ADD_FAILURE() << "the X server gave no image of the window";
        return rgba;
    }
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint8_t>((pixel >> shift) & 0xff);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return rgba;
}

// The largest difference of a color channel between two pictures of the same size.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 != 3) {
            most = std::max(most, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
        }
    }
    return most;
}

void exposeWindow() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

}  // namespace

TEST(DISABLED_WindowChild, TheWindowShowsTheScreenshotsPictureAtLowAndHigh) {
    for (engine::RenderQuality quality : {engine::RenderQuality::Low, engine::RenderQuality::High}) {
        const bool low = quality == engine::RenderQuality::Low;
        SCOPED_TRACE(low ? "low" : "high");
        engine::Engine e;
        e.scenes().registerScene(0, "targets", [](engine::Scene& s) {
            s.createObject("Road").add<engine::MeshRenderer>(engine::demoRoadMesh(40.0f, 10.0f, -20.0f),
                                                             std::make_shared<engine::Material>(glm::vec4(1.0f)));
            engine::Object& camera = s.createObject("Camera");
            camera.transform().setPosition({0.0f, 3.0f, 12.0f});
            camera.add<engine::Camera>();
            engine::Object& panel = s.createObject("Panel");
            panel.transform().setPosition({320.0f, 600.0f, 0.0f});
            panel.add<engine::RectTransform>(glm::vec2(300.0f, 120.0f));
            panel.add<engine::Image>(glm::vec4(0.1f, 0.6f, 0.2f, 1.0f));
        });
        engine::WindowHost host(e, engine::WindowOptions{.width = 640, .height = 360, .vsync = false, .quality = quality,
                                                         .pauseOnFocusLoss = false, .sound = false});
        ASSERT_TRUE(host.create());
        e.scenes().loadSceneNow(0);
        ASSERT_TRUE(host.runFrames(3));
        EXPECT_EQ(host.pictureTarget(), low ? engine::PictureTarget::Window : engine::PictureTarget::Offscreen);
        EXPECT_EQ(host.renderer()->pictureInWindow(), low) << "Low's frame did not go straight into the window";
        EXPECT_LT(host.renderScale(), low ? 0.8f : 1.01f);

        const int w = host.pictureWidth(), h = host.pictureHeight();
        const std::vector<std::uint8_t> shown = windowPixels(w, h);

        // A still frame is not drawn; an expose shows the picture again, drawn anew at Low (the
        // back buffer holds nothing after the swap), copied from the offscreen one at High. What
        // the back buffer holds after a swap is undefined; magenta stands for it here.
        const long presented = host.presentedFrames();
        ASSERT_TRUE(host.runFrames(2));
        EXPECT_EQ(host.presentedFrames(), presented);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        exposeWindow();
        ASSERT_TRUE(host.runFrames(1));
        EXPECT_EQ(host.presentedFrames(), presented + 1);
        EXPECT_EQ(host.renderer()->pictureInWindow(), low);
        const std::vector<std::uint8_t> shownAgain = windowPixels(w, h);

        // The screenshot's picture is what the window showed, before and after the expose.
        std::vector<std::uint8_t> picture;
        int pw = 0, ph = 0;
        ASSERT_TRUE(host.readPicture(picture, pw, ph));
        ASSERT_EQ(pw, w);
        ASSERT_EQ(ph, h);
        EXPECT_LE(largestDifference(shown, picture), 2) << "the screenshot differs from what the window shows";
        EXPECT_LE(largestDifference(shownAgain, picture), 2) << "the window lost its picture after an expose";
        // The panel (UI x 320, y 600 of 1280×720: a quarter across, a sixth down) is in it.
        const std::size_t at = (static_cast<std::size_t>(h / 6) * w + w / 4) * 4;
        EXPECT_LT(picture[at], 60);
        EXPECT_GT(picture[at + 1], 130);
        // The 3D view under it: the sky's blue in the top right corner.
        const std::size_t sky = (static_cast<std::size_t>(4) * w + w - 4) * 4;
        EXPECT_GT(picture[sky + 2], 150);
        EXPECT_EQ(host.renderer()->checkErrors(), 0);
    }
}
