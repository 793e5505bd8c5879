// Run only by WindowSmoke (WindowSmokeTest.cpp) inside xvfb-run: the UI drawn with its program
// variants is, pixel for pixel, the picture the full program draws.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

// Returns the component itself, so a caller can go on to set the corner radius, ring width or fill
// on the shape it just made.
engine::Image& image(engine::Scene& s, glm::vec2 at, glm::vec2 size, glm::vec4 color, engine::Image::Shape shape) {
    engine::Object& o = s.createObject("shape");
    o.transform().setPosition(glm::vec3(at, 0.0f));
    o.add<engine::RectTransform>(size);
    return o.add<engine::Image>(color, shape);
}

// Every shape and fill the UI draws, overlapping, with light text (shadowed) and dark text.
void fillScene(engine::Scene& s) {
    using Shape = engine::Image::Shape;
    using Fill = engine::Image::FillDirection;
    // Created first so that it lies under the rest. It spans x 190 to 1090 and y 110 to 610, and
    // the later shapes all fall inside it, so their edges blend over a panel that is itself
    // translucent.
    image(s, {640, 360}, {900, 500}, {0.1f, 0.15f, 0.3f, 0.9f}, Shape::RoundedPanel).cornerRadius = 30.0f;
    auto& bar = image(s, {640, 560}, {600, 30}, {1.0f, 0.6f, 0.1f, 1.0f}, Shape::Rectangle);
    bar.fillDirection = Fill::Horizontal;
    bar.setFillAmount(0.6f);
    auto& column = image(s, {250, 360}, {40, 300}, {0.2f, 0.9f, 0.4f, 1.0f}, Shape::RoundedPanel);
    column.fillDirection = Fill::Vertical;
    column.setFillAmount(0.4f);
    image(s, {400, 250}, {120, 120}, {0.9f, 0.3f, 0.3f, 1.0f}, Shape::Circle);
    image(s, {560, 250}, {120, 80}, {1.0f, 1.0f, 1.0f, 1.0f}, Shape::Ring).ringWidth = 12.0f;
    image(s, {720, 250}, {130, 130}, {0.8f, 0.8f, 0.9f, 1.0f}, Shape::SteeringWheel);
    // A plain rectangle is a box shape, but the radial cut moves it to the full program, unlike
    // the horizontal cut of the bar above.
    auto& timer = image(s, {880, 250}, {110, 110}, {0.3f, 0.6f, 1.0f, 1.0f}, Shape::Rectangle);
    timer.fillDirection = Fill::Radial;
    timer.setFillAmount(0.7f);
    for (const auto& [y, color] : {std::pair{420.0f, glm::vec4(1.0f)}, std::pair{470.0f, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f)}}) {
        engine::Object& label = s.createObject("label");
        label.transform().setPosition({640.0f, y, 0.0f});
        label.add<engine::RectTransform>(glm::vec2(600.0f, 50.0f));
        label.add<engine::Text>("LEVEL 01  00:42.17", 34.0f).color = color;
    }
}

constexpr glm::vec3 kBackground{0.5f, 0.6f, 0.7f};

// The picture after the UI (none: the background alone) is drawn over the background.
std::vector<std::uint8_t> drawn(engine::UiRenderer* ui, engine::WindowHost& host) {
    const int w = host.pictureWidth(), h = host.pictureHeight();
    // Clearing before each draw keeps the pictures comparable: the panel's alpha is 0.9, so a
    // second draw over the first would blend with it and change the colors.
    host.renderer()->clearPicture(w, h, kBackground);
    if (ui != nullptr) {
        ui->draw(*host.renderer(), host.uiViewport());
    }
    // Four bytes per pixel make each row a multiple of four, so OpenGL's default pack alignment
    // adds no padding to the rows.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    host.renderer()->bindPicture();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Counts a pixel once however many of its channels differ, and leaves alpha out. Both pictures
// must have the same size, since only the length of the first bounds the loop.
std::size_t differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    return n;
}

}  // namespace

TEST(DISABLED_WindowChild, TheUiVariantsDrawTheFullProgramsPicture) {
    engine::Engine e;
    e.scenes().registerScene(0, "shapes", fillScene);
    engine::WindowHost host(e, engine::WindowOptions{.width = 1280, .height = 720, .vsync = false,
                                                     .quality = engine::RenderQuality::High,
                                                     .pauseOnFocusLoss = false, .sound = false});
    ASSERT_TRUE(host.create());
    e.scenes().loadSceneNow(0);
    ASSERT_TRUE(host.runFrames(1));

    // Needs the GL context that the host has created, and being declared after the host it is
    // destroyed before it.
    engine::UiRenderer ui;
    ASSERT_TRUE(ui.init());
    // Prepared once for both draws, so the geometry is the same and only the choice of program can
    // change the picture.
    ui.prepare(*e.activeScene(), host.uiViewport());
    // A variant that no batch uses would go uncompared, so the set must hold them all before the
    // pictures count.
    std::set<engine::UiVariant> used;
    for (const engine::UiBatch& b : ui.geometry().batches()) {
        used.insert(b.variant);
    }
    ASSERT_EQ(used.size(), engine::kUiVariantCount) << "the scene should need every program";

    const std::vector<std::uint8_t> variants = drawn(&ui, host);
    ui.setVariants(false);
    const std::vector<std::uint8_t> full = drawn(&ui, host);
    const std::size_t pixels = full.size() / 4;
    // Two empty pictures would match as well, so the UI must first change over a quarter of the
    // background: at 1280×720 that is 230400 pixels, and the panel alone covers about 450000.
    EXPECT_GT(differingPixels(full, drawn(nullptr, host)), pixels / 4) << "the UI drew too little to compare";
    EXPECT_EQ(differingPixels(full, variants), 0u) << "pixels that differ between the variants and the full program";
}
