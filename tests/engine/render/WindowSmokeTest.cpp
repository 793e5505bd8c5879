// The windowed smoke test: the parent test starts this same test program again under xvfb-run
// with only the (otherwise disabled) child test, which opens a real window, draws a road piece,
// a car and a UI panel with text, and checks the screenshot's pixels.
#include "engine/audio/AudioMixer.h"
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
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <SDL.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The panel's place on the 1280×720 UI (bottom-left origin) and its color.
constexpr glm::vec2 kPanelCenter{240.0f, 620.0f};
constexpr glm::vec2 kPanelSize{400.0f, 120.0f};
const glm::vec4 kPanelColor{0.1f, 0.55f, 0.2f, 1.0f};
// The car's paint: magenta appears nowhere else in the scene.
const glm::vec4 kPaint{1.0f, 0.0f, 1.0f, 1.0f};

void buildSmokeScene(engine::Scene& s) {
    auto vertexColors = std::make_shared<engine::Material>(glm::vec4(1.0f));
    engine::Object& piece = s.createObject("Road");
    piece.transform().setPosition({0.0f, 0.0f, 20.0f});
    piece.add<engine::MeshRenderer>(engine::demoRoadMesh(60.0f, 10.0f, -20.0f), vertexColors);

    // The paint is the body's glow over a near-black base, so that light and shade keep it magenta.
    auto paint = std::make_shared<engine::Material>(glm::vec4(0.05f, 0.05f, 0.06f, 1.0f), "paint");
    paint->setColor("_EmissionColor", kPaint);
    engine::Object& car = s.createObject("Car");
    car.add<engine::MeshRenderer>(engine::demoCarMesh(), std::vector<std::shared_ptr<engine::Material>>{paint, vertexColors});

    engine::Object& cam = s.createObject("Camera");
    const glm::vec3 eye(0.0f, 2.2f, 7.5f), target(0.0f, 0.7f, 0.0f);
    cam.transform().setPosition(eye);
    cam.transform().setRotation(glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    cam.add<engine::Camera>().fieldOfView = 50.0f;

    engine::Object& panel = s.createObject("Panel");
    panel.transform().setPosition(glm::vec3(kPanelCenter, 0.0f));
    panel.add<engine::RectTransform>(kPanelSize);
    panel.add<engine::Image>(kPanelColor, engine::Image::Shape::RoundedPanel);
    engine::Object& label = s.createObject("Label", &panel);
    label.transform().setPosition(glm::vec3(kPanelCenter, 0.0f));
    label.add<engine::RectTransform>(kPanelSize);
    label.add<engine::Text>("SKYRAMP 123", 48.0f).bold = true;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    glm::ivec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Pixels in the window rect [x0, x1) × [y0, y1) (top-left origin) for which `pick` holds.
    template <typename F>
    int count(int x0, int y0, int x1, int y1, F pick) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                n += pick(at(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace

// Run only by WindowSmoke below, inside xvfb-run.
TEST(DISABLED_WindowChild, DrawsRoadCarAndPanelWithText) {
    // Plain, and with the edge smoothing pass that software-rendered screenshots may use.
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed edges" : "plain");
        engine::Engine e;
        e.scenes().registerScene(0, "smoke", buildSmokeScene);
        engine::WindowHost host(e, engine::WindowOptions{.width = 1280, .height = 720, .vsync = false, .smoothEdges = smooth,
                                                         .pauseOnFocusLoss = false, .sound = false});
        ASSERT_TRUE(host.create()) << "no window with OpenGL 3.3 could be opened (see the [render] line above)";
        // A real X window on the Xvfb display, not SDL's invisible fallback.
        EXPECT_EQ(host.videoDriver(), "x11");
        e.scenes().loadSceneNow(0);
        ASSERT_TRUE(host.runFrames(3));
        EXPECT_TRUE(host.renderer()->stats().hadCamera);
        EXPECT_GE(host.renderer()->stats().drawCalls, 3) << "the road and the car's two parts";
        EXPECT_EQ(host.renderer()->checkErrors(), 0) << "the GL driver reported errors (see the [render] lines)";

        const std::string path = testing::TempDir() + "skyramp_smoke_" + std::to_string(getpid()) + (smooth ? "_smooth" : "") + ".png";
        std::string error;
        ASSERT_TRUE(host.screenshot(path, error)) << error;
        std::printf("smoke screenshot: %s (kept when a check fails)\n", path.c_str());

        // Read the file back: the PNG is what QA and the console get.
        Picture pic;
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 4);
        ASSERT_NE(data, nullptr) << "the screenshot is not a readable PNG";
        pic.rgba.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 4);
        stbi_image_free(data);
        ASSERT_EQ(pic.width, host.pictureWidth());
        ASSERT_EQ(pic.height, host.pictureHeight());

        // Not blank: the sky, road and car give many different colors, top to bottom.
        std::set<int> colors;
        for (int y = 0; y < pic.height; y += 7) {
            for (int x = 0; x < pic.width; x += 7) {
                const glm::ivec3 c = pic.at(x, y);
                colors.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
            }
        }
        EXPECT_GT(colors.size(), 60u);
        // Sky at the top: bright and blue.
        const glm::ivec3 sky = pic.at(pic.width / 2, 5);
        EXPECT_GT(sky.b, sky.r);
        EXPECT_GT(sky.b, 150);

        // The panel in window pixels (the UI is 1:1 at 1280×720; window y runs down).
        const engine::UiViewport v = host.uiViewport();
        const glm::vec2 lo = v.uiToWindowBottomLeft(kPanelCenter - kPanelSize * 0.5f);
        const glm::vec2 hi = v.uiToWindowBottomLeft(kPanelCenter + kPanelSize * 0.5f);
        const int px0 = static_cast<int>(lo.x), px1 = static_cast<int>(hi.x);
        const int py0 = pic.height - static_cast<int>(hi.y), py1 = pic.height - static_cast<int>(lo.y);
        const int area = (px1 - px0) * (py1 - py0);
        const int green = pic.count(px0, py0, px1, py1, [](glm::ivec3 c) { return c.g > 110 && c.r < 60 && c.b < 80; });
        EXPECT_GT(green, area / 2) << "the panel's color is missing";
        const int white = pic.count(px0, py0, px1, py1, [](glm::ivec3 c) { return c.r > 220 && c.g > 220 && c.b > 220; });
        EXPECT_GT(white, 600) << "no text pixels on the panel";
        EXPECT_LT(white, area / 3);
        // Outside the panel, to its right, no panel green.
        EXPECT_LT(pic.count(px1 + 10, py0, px1 + 110, py1, [](glm::ivec3 c) { return c.g > 110 && c.r < 60 && c.b < 80; }), 20);

        // The car's magenta paint in the middle of the picture.
        const int paint = pic.count(pic.width / 4, pic.height / 4, pic.width * 3 / 4, pic.height * 7 / 8,
                                    [](glm::ivec3 c) { return c.r > 110 && c.b > 110 && c.g < 90; });
        EXPECT_GT(paint, 5000) << "the car's body color is missing from the middle of the picture";
        // A failed run keeps its picture for a look.
        if (!HasFailure()) {
            std::remove(path.c_str());
        }
    }
}

// Run only by WindowSmoke below, inside xvfb-run: SDL events as the window system sends them
// reach the engine as keys, pointers in UI pixels, and a focus pause.
TEST(DISABLED_WindowChild, EventsReachTheEngineInUiPixels) {
    engine::Engine e;
    e.scenes().registerScene(0, "empty", [](engine::Scene&) {});
    engine::AudioMixer& mixer = e.system<engine::AudioMixer>();
    // 960×720: the UI is drawn at 0.75 with 90 px bars above and below.
    engine::WindowHost host(e, engine::WindowOptions{.width = 960, .height = 720, .vsync = false, .sound = false});
    ASSERT_TRUE(host.create());
    e.scenes().loadSceneNow(0);
    ASSERT_TRUE(host.runFrames(3));  // the window system's own first events
    ASSERT_EQ(host.pictureWidth(), 960);
    EXPECT_FLOAT_EQ(host.uiViewport().scale, 0.75f);
    e.input().takePointers();

    auto push = [](SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    push(key);
    auto button = [&](Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        push(ev);
    };
    button(SDL_MOUSEBUTTONDOWN, 480, 360);
    button(SDL_MOUSEMOTION, 555, 360);
    button(SDL_MOUSEBUTTONUP, 555, 360);
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        push(ev);
    };
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 99, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f);  // takes the id the first finger gave back
    ASSERT_TRUE(host.runFrame());

    EXPECT_TRUE(e.input().keyHeld("Left"));
    const auto pointers = e.input().takePointers();
    ASSERT_EQ(pointers.size(), 7u);
    const struct {
        int id;
        engine::PointerPhase phase;
        glm::vec2 ui;
    } expected[] = {
        {0, engine::PointerPhase::Down, {640, 360}}, {0, engine::PointerPhase::Move, {740, 360}},
        {0, engine::PointerPhase::Up, {740, 360}},   {1, engine::PointerPhase::Down, {320, 360}},
        {2, engine::PointerPhase::Down, {960, 600}}, {1, engine::PointerPhase::Up, {320, 360}},
        {1, engine::PointerPhase::Down, {640, 360}},
    };
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pointers[i].id, expected[i].id);
        EXPECT_EQ(pointers[i].phase, expected[i].phase);
        EXPECT_NEAR(pointers[i].position.x, expected[i].ui.x, 0.5f);
        EXPECT_NEAR(pointers[i].position.y, expected[i].ui.y, 0.5f);
    }

    auto focus = [&](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        push(ev);
        ASSERT_TRUE(host.runFrame());
    };
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    e.time().setTimeScale(0.5f);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(e.time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(mixer.duck(), engine::WindowHost::kBackgroundVolume);  // lowered, not stopped
    EXPECT_FALSE(mixer.suspended());
    EXPECT_FALSE(mixer.paused());  // the game's own pause flag stays the game's
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(e.time().timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(mixer.duck(), 1.0f);
    // A time scale the game chose while the window was in the background is kept.
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    e.time().setTimeScale(1.0f);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(e.time().timeScale(), 1.0f);
}

TEST(DISABLED_WindowChild, AResizedWindowKeepsTheUiFittedAndThe3DViewAtItsNewSize) {
    engine::Engine e;
    e.scenes().registerScene(0, "empty", [](engine::Scene&) {});
    // Low quality: the 3D view is drawn at 0.7 of the picture and scaled up, the UI on top at full size.
    engine::WindowHost host(e, engine::WindowOptions{.width = 960, .height = 720, .vsync = false,
                                                     .quality = engine::RenderQuality::Low, .sound = false});
    ASSERT_TRUE(host.create());
    e.scenes().loadSceneNow(0);
    ASSERT_TRUE(host.runFrames(3));
    ASSERT_EQ(host.renderer()->viewWidth(), 672);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 720);
    ASSERT_TRUE(host.runFrames(5));  // the window system reports the new size
    EXPECT_EQ(host.pictureWidth(), 1280);
    EXPECT_EQ(host.pictureHeight(), 720);
    EXPECT_FLOAT_EQ(host.uiViewport().scale, 1.0f);
    EXPECT_FLOAT_EQ(host.uiViewport().offset.y, 0.0f);
    EXPECT_EQ(host.renderer()->viewWidth(), 896);  // 0.7 of the new width, not of the old one
    EXPECT_EQ(host.renderer()->viewHeight(), 504);
}

TEST(WindowSmoke, DrawsRoadCarAndPanelWithTextUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        FAIL() << "xvfb-run is missing: the windowed smoke test needs it (scripts/install-deps.sh installs xvfb)";
    }
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    // The child checks no leaks: Mesa's software driver and D-Bus keep a few allocations past exit
    // that are not ours (the headless tests cover our own code under LeakSanitizer).
    // -noreset: the child opens three windows one after another, and by default Xvfb resets itself
    // each time its last client leaves. A window opened while the server is still resetting finds
    // no display, and SDL falls back to its offscreen driver; on a loaded machine the reset lasts
    // long enough for that to happen in about half the runs.
    // xvfb-run -a alone starts every search at display 99, so parallel runs can end up sharing one
    // server that goes away under them; a start number from the process id keeps them apart.
    // The children keep their shader programs in a cache folder of their own, not the user's.
    const std::string command = std::string("LSAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME='") + testing::TempDir() +
                                "skyramp-smoke-cache-" + std::to_string(getpid()) + "' xvfb-run -a -n " +
                                std::to_string(100 + getpid() % 20000) + " -s \"-screen 0 1280x720x24 -noreset\" '" + self +
                                "' --gtest_also_run_disabled_tests --gtest_filter='DISABLED_WindowChild.*' 2>&1";
    std::string output;
    int status = 0;
    // xvfb-run -a can race another test for the same display number; such a start is retried. A
    // window that found no display is a failure of the child, not of the start, and is not retried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        output.clear();
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), pipe) != nullptr) {
            output += buf.data();
        }
        status = pclose(pipe);
        if (output.find("Xvfb failed to start") == std::string::npos && output.find("Server is already active") == std::string::npos) {
            break;
        }
        sleep(1);
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(ok) << "the windowed child failed (no display even under Xvfb, or a failed pixel check):\n" << output;
    EXPECT_NE(output.find("[  PASSED  ] 8 tests"), std::string::npos) << output;
}
