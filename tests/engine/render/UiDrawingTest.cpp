#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiScale.h"
#include "engine/render/UiViewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

using engine::UiViewport;

TEST(UiViewport, FitsTheFixedUiSpaceCenteredWithOneScale) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 offset;
        float share = 1.0f;  // the player's UI scale against the automatic one
    };
    const Case cases[] = {
        {1280, 720, 1.0f, {0, 0}},       // the reference size
        {1920, 1080, 1.5f, {0, 0}},      // same shape, larger
        {2560, 1080, 1.5f, {320, 0}},    // wider: bars left and right
        {1000, 1000, 0.78125f, {0, 218.75f}},  // square: bars above and below
        {0, -5, 1.0f / 1280.0f, {0, 0.5f - 720.0f / 1280.0f * 0.5f}},  // nonsense sizes count as 1×1
        {1280, 720, 0.75f, {160, 90}, 0.75f},  // a smaller UI scale: smaller, still centered
        {1280, 720, 1.0f, {0, 0}, 3.0f},       // never beyond the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " share " << c.share);
        const UiViewport v = UiViewport::fit(c.w, c.h, UiViewport::kUiWidth, UiViewport::kUiHeight, c.share);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.clipped, c.share < 1.0f);
        EXPECT_NEAR(v.offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(v.offset.y, c.offset.y, 1e-3f);
        // Window corners of the fitted box map to the UI corners, and back.
        const glm::vec2 topLeft = v.windowToUi({v.offset.x, static_cast<float>(v.windowSize.y) - v.offset.y - 720.0f * v.scale});
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 720.0f, 1e-2f);
        const glm::vec2 ui(300.0f, 200.0f);
        const glm::vec2 win = v.uiToWindowBottomLeft(ui);
        const glm::vec2 back = v.windowToUi({win.x, static_cast<float>(v.windowSize.y) - win.y});
        EXPECT_NEAR(back.x, ui.x, 1e-2f);
        EXPECT_NEAR(back.y, ui.y, 1e-2f);
    }
    // A click in the bar beside the UI lands outside the UI space.
    EXPECT_LT(UiViewport::fit(2560, 1080).windowToUi({100.0f, 500.0f}).x, 0.0f);
}

TEST(UiScale, AutoFollowsTheDpiWithinRangeAndAChoiceAboveItStaysOnScreen) {
    struct Case {
        float chosen, dpi;
        float autoScale, share;
    };
    const Case cases[] = {
        {0.0f, 96.0f, 1.0f, 1.0f},      // auto on a plain display: today's fit
        {0.0f, 192.0f, 2.0f, 1.0f},     // auto always fills what fits
        {0.0f, 400.0f, 2.0f, 1.0f},     // clamped to 200 %
        {0.0f, 50.0f, 0.75f, 1.0f},     // and to 75 %
        {0.0f, 0.0f, 1.0f, 1.0f},       // the display does not say
        {0.75f, 96.0f, 1.0f, 0.75f},    // smaller than the display calls for
        {1.0f, 192.0f, 2.0f, 0.5f},     // 100 % on a 192 dpi display: half of the fit
        {2.0f, 96.0f, 1.0f, 1.0f},      // larger than fits: held at the window's size
        {5.0f, 192.0f, 2.0f, 1.0f},     // out of range counts as 200 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " at " << c.dpi << " dpi");
        EXPECT_FLOAT_EQ(engine::autoUiScale(c.dpi), c.autoScale);
        EXPECT_FLOAT_EQ(engine::uiScaleShare(c.chosen, c.dpi), c.share);
    }
}

namespace {

// A scene built by `fill`, and the UI geometry of it at a window size.
struct UiWorld {
    engine::Engine engine;
    engine::Font regular, bold;
    engine::UiGeometry geometry{&regular, &bold};

    explicit UiWorld(std::function<void(engine::Scene&)> fill) {
        regular.load(SKYRAMP_FONT_FILE);
        bold.load(SKYRAMP_FONT_BOLD_FILE);
        engine.system<engine::EventSystem>();  // routes the test's presses, as in the game
        engine.scenes().registerScene(0, "ui", std::move(fill));
        engine.scenes().loadSceneNow(0);
        engine.frame(1.0 / 60.0);
    }
    void build(int w = 1280, int h = 720) {
        geometry.build(*engine.activeScene(), UiViewport::fit(w, h), &engine.system<engine::TextureLibrary>());
    }
};

engine::Object& widget(engine::Scene& s, const char* name, glm::vec2 at, glm::vec2 size, engine::Object* parent = nullptr) {
    engine::Object& o = s.createObject(name, parent);
    o.transform().setPosition(glm::vec3(at, 0.0f));
    o.add<engine::RectTransform>(size);
    return o;
}

// Window-pixel bounds of the vertices [first, first + count).
std::pair<glm::vec2, glm::vec2> extent(const std::vector<engine::UiVertex>& v, std::size_t first, std::size_t count) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = first; i < first + count; ++i) {
        lo = glm::min(lo, v[i].position);
        hi = glm::max(hi, v[i].position);
    }
    return {lo, hi};
}

}  // namespace

TEST(UiGeometry, TextIsLaidOutInsideItsRectInTheAlignedPlace) {
    for (auto align : {engine::Text::Alignment::Left, engine::Text::Alignment::Center, engine::Text::Alignment::Right}) {
        UiWorld w([&](engine::Scene& s) {
            auto& t = widget(s, "label", {640, 360}, {400, 60}).add<engine::Text>("Skyramp 2000", 32.0f);
            t.alignment = align;
            t.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);  // dark: no drop shadow
        });
        w.build(2560, 1440);  // twice the UI size: glyphs are baked at 64 px
        const auto& v = w.geometry.vertices();
        ASSERT_EQ(v.size(), 11u * 6u);  // eleven visible glyphs, the space has none
        const auto [lo, hi] = extent(v, 0, v.size());
        // The rect spans x 880..1680, y 660..780 in window pixels.
        EXPECT_GE(lo.x, 880.0f - 4.0f);
        EXPECT_LE(hi.x, 1680.0f + 4.0f);
        EXPECT_GT(lo.y, 660.0f);
        EXPECT_LT(hi.y, 780.0f);
        EXPECT_GT(hi.y - lo.y, 40.0f);  // about a 64 px line
        const float middle = (lo.x + hi.x) * 0.5f;
        if (align == engine::Text::Alignment::Left) {
            EXPECT_LT(lo.x, 890.0f);
        } else if (align == engine::Text::Alignment::Center) {
            EXPECT_NEAR(middle, 1280.0f, 6.0f);
        } else {
            EXPECT_GT(hi.x, 1670.0f);
        }
        EXPECT_EQ(w.bold.atlasCount() + w.regular.atlasCount(), 1u);
    }
}

TEST(UiGeometry, DrawOrderFillsAndHiddenWidgets) {
    engine::Image* bar = nullptr;
    engine::Object* hidden = nullptr;
    UiWorld w([&](engine::Scene& s) {
        engine::Object& panel = widget(s, "panel", {640, 360}, {600, 400});
        panel.add<engine::Image>(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), engine::Image::Shape::RoundedPanel);
        engine::Object& b = widget(s, "bar", {640, 360}, {300, 20}, &panel);
        bar = &b.add<engine::Image>(glm::vec4(1, 0.5f, 0, 1));
        hidden = &widget(s, "hidden", {100, 100}, {50, 50});
        hidden->add<engine::Image>(glm::vec4(1.0f));
    });
    w.build();
    const auto& batches = w.geometry.batches();
    ASSERT_EQ(batches.size(), 1u);
    // Panel shadow, panel, bar, then the hidden-to-be square: later widgets come later.
    ASSERT_EQ(batches[0].count, 4u * 6u);
    const auto& v = w.geometry.vertices();
    EXPECT_EQ(v[6].color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(v[12].color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(v[12].mode.y, 0.0f);  // full: no fill cut

    bar->fillDirection = engine::Image::FillDirection::Horizontal;
    bar->setFillAmount(0.25f);
    hidden->setActive(false);
    w.build();
    ASSERT_EQ(w.geometry.vertices().size(), 3u * 6u);
    EXPECT_EQ(w.geometry.vertices()[12].mode.y, 1.0f);
    EXPECT_FLOAT_EQ(w.geometry.vertices()[12].mode.z, 0.25f);
    bar->setFillAmount(0.0f);
    w.build();
    EXPECT_EQ(w.geometry.vertices().size(), 2u * 6u);  // an empty bar draws nothing
}

TEST(UiGeometry, AWaitingSceneDrawsWhatItsFirstFrameWillShow) {
    // A scene built in the background has no component enabled until it switches in; a build of
    // it as waiting must already give its first frame's geometry, hidden widgets left out.
    UiWorld w([](engine::Scene&) {});
    w.engine.scenes().registerScene(1, "next", [](engine::Scene& s) {
        engine::Object& panel = widget(s, "panel", {640, 360}, {600, 400});
        panel.add<engine::Image>(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), engine::Image::Shape::RoundedPanel);
        widget(s, "title", {640, 500}, {400, 80}, &panel).add<engine::Text>("NEXT", 40.0f);
        engine::Object& hidden = widget(s, "hidden", {100, 100}, {50, 50});
        hidden.add<engine::Image>(glm::vec4(1.0f));
        hidden.setActive(false);
        widget(s, "off", {200, 100}, {50, 50}).add<engine::Image>(glm::vec4(1.0f)).setEnabled(false);
    });
    auto load = w.engine.scenes().loadSceneAsync("next");
    load->holdActivation(true);
    w.engine.scenes().finishBackgroundLoad();
    engine::Scene* waiting = w.engine.scenes().heldScene();
    ASSERT_NE(waiting, nullptr);
    const auto viewport = UiViewport::fit(1280, 720);
    auto& textures = w.engine.system<engine::TextureLibrary>();
    w.geometry.build(*waiting, viewport, &textures);
    EXPECT_TRUE(w.geometry.vertices().empty()) << "as shown, a waiting scene has nothing enabled";
    w.geometry.build(*waiting, viewport, &textures, engine::UiBuild::Waiting);
    const std::vector<engine::UiVertex> ahead = w.geometry.vertices();
    const std::size_t batches = w.geometry.batches().size();
    EXPECT_EQ(batches, 2u) << "the panel's shapes, then the title's glyphs";

    load->holdActivation(false);
    w.engine.frame(1.0 / 60.0);
    ASSERT_EQ(w.engine.activeScene()->name(), "next");
    w.build();
    ASSERT_EQ(w.geometry.vertices().size(), ahead.size());
    EXPECT_EQ(w.geometry.batches().size(), batches);
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        EXPECT_EQ(w.geometry.vertices()[i].position, ahead[i].position) << "vertex " << i;
        EXPECT_EQ(w.geometry.vertices()[i].color, ahead[i].color) << "vertex " << i;
    }
}

TEST(UiGeometry, ButtonsShowPressedAndDisabledLooks) {
    engine::Button* button = nullptr;
    UiWorld w([&](engine::Scene& s) {
        engine::Object& o = widget(s, "button", {640, 360}, {200, 80});
        o.add<engine::Image>(glm::vec4(0.2f, 0.8f, 0.3f, 1.0f));  // a plain rectangle: no shadow
        button = &o.add<engine::Button>();
    });
    w.build();
    ASSERT_EQ(w.geometry.vertices().size(), 6u);
    const glm::vec4 normal = w.geometry.vertices()[0].color;
    const glm::vec2 normalHalf(w.geometry.vertices()[0].shape);
    button->interactable = false;
    w.build();
    const glm::vec4 off = w.geometry.vertices()[0].color;
    EXPECT_LT(off.a, normal.a);
    // Greyed out: the channels move toward each other.
    EXPECT_LT(off.g - off.r, (normal.g - normal.r) * 0.6f);
    button->interactable = true;
    w.engine.input().pushPointer({0, engine::PointerPhase::Down, {640, 360}});
    w.engine.frame(1.0 / 60.0);
    ASSERT_TRUE(button->pressed());
    w.build();
    const glm::vec2 pressedHalf(w.geometry.vertices()[0].shape);
    EXPECT_LT(pressedHalf.x, normalHalf.x);
    EXPECT_LT(w.geometry.vertices()[0].color.g, normal.g);
}

TEST(UiGeometry, SliderDrawsTrackFillAndHandleAtItsValue) {
    engine::Slider* slider = nullptr;
    UiWorld w([&](engine::Scene& s) { slider = &widget(s, "slider", {640, 360}, {400, 40}).add<engine::Slider>(0.0f, 10.0f, 2.5f); });
    w.build();
    const auto& v = w.geometry.vertices();
    ASSERT_EQ(v.size(), 4u * 6u);  // track, fill, handle shadow, handle
    const auto [fillLo, fillHi] = extent(v, 6, 6);
    EXPECT_NEAR(fillLo.x, 440.0f, 3.0f);
    EXPECT_NEAR(fillHi.x, 540.0f, 3.0f);  // a quarter of the 400 px track
    const auto [knobLo, knobHi] = extent(v, 18, 6);
    EXPECT_NEAR((knobLo.x + knobHi.x) * 0.5f, 540.0f, 0.5f);
    slider->setValue(10.0f);
    w.build();
    const auto [knob2Lo, knob2Hi] = extent(w.geometry.vertices(), 18, 6);
    EXPECT_NEAR((knob2Lo.x + knob2Hi.x) * 0.5f, 840.0f, 0.5f);
}

TEST(UiGeometry, NamedTexturesAndMissingOnes) {
    engine::Log::clear();
    UiWorld w([&](engine::Scene& s) {
        widget(s, "lock", {100, 100}, {64, 64}).add<engine::Image>(glm::vec4(1.0f)).texture = "ui/lock";
        widget(s, "nothing", {200, 100}, {64, 64}).add<engine::Image>(glm::vec4(1.0f)).texture = "no such picture";
    });
    w.build();
    ASSERT_EQ(w.geometry.batches().size(), 2u);
    ASSERT_TRUE(w.geometry.batches()[0].texture);
    EXPECT_EQ(w.geometry.batches()[0].texture->name, "ui/lock");
    EXPECT_FALSE(w.geometry.batches()[1].texture);
    EXPECT_TRUE(engine::Log::contains("no texture named 'no such picture'"));
}

TEST(Font, BakesOneAtlasPerSizeWrapsAndSurvivesBadInput) {
    engine::Font font;
    ASSERT_TRUE(font.load(SKYRAMP_FONT_FILE));
    const float small = font.measure("Garage", 16.0f);
    const float large = font.measure("Garage", 48.0f);
    EXPECT_NEAR(large / small, 3.0f, 0.3f);
    EXPECT_EQ(font.atlasCount(), 2u);
    const engine::TextLayout wrapped = font.layout("buy this car for 2000 coins", 24.0f, 120.0f);
    EXPECT_GT(wrapped.lines.size(), 2u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, 120.0f + 1.0f);
    }
    EXPECT_EQ(font.layout("a\nb\n\nc", 20.0f).lines.size(), 4u);
    // Many sizes (a window dragged larger and smaller) keep a bounded number of atlases, and the
    // size in use all along is never dropped.
    const auto inUse = font.layout("Garage", 16.0f).atlas;
    for (int px = 10; px < 10 + 3 * static_cast<int>(engine::Font::kMaxAtlases); ++px) {
        font.layout("Garage", static_cast<float>(px));
        font.layout("Garage", 16.0f);
    }
    EXPECT_EQ(font.atlasCount(), engine::Font::kMaxAtlases);
    EXPECT_EQ(font.layout("Garage", 16.0f).atlas, inUse);
    // Latin-1 and the euro sign have glyphs; broken UTF-8 becomes a replacement, not a crash.
    EXPECT_EQ(font.layout("é€", 20.0f).lines[0].glyphs.size(), 2u);
    EXPECT_EQ(engine::decodeUtf8("a\xC3"), (std::vector<char32_t>{U'a', 0xFFFD}));
    EXPECT_EQ(engine::decodeUtf8("\xE2\x82\xAC"), (std::vector<char32_t>{0x20AC}));

    engine::Log::clear();
    engine::Font missing;
    EXPECT_FALSE(missing.load("/no/such/font.ttf"));
    EXPECT_TRUE(engine::Log::contains("cannot be read"));
    EXPECT_TRUE(missing.layout("hello", 20.0f).lines.empty());
}

TEST(UiGeometry, BatchesBreakWhereTheProgramChangesAndKeepTheDrawOrder) {
    using engine::UiShapeKind;
    using engine::UiVariant;
    const struct {
        UiShapeKind kind;
        int fill;
        UiVariant variant;
    } cases[] = {
        {UiShapeKind::Glyph, 0, UiVariant::Glyph},        {UiShapeKind::Rect, 0, UiVariant::Box},
        {UiShapeKind::RoundedRect, 1, UiVariant::Box},    {UiShapeKind::Rect, 2, UiVariant::Box},
        {UiShapeKind::Rect, 3, UiVariant::Full},          {UiShapeKind::Ellipse, 0, UiVariant::Full},
        {UiShapeKind::Ring, 0, UiVariant::Full},          {UiShapeKind::SteeringWheel, 0, UiVariant::Full},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::uiVariantFor(c.kind, c.fill), c.variant) << static_cast<int>(c.kind) << " fill " << c.fill;
    }

    UiWorld w([](engine::Scene& s) {
        widget(s, "panel", {640, 360}, {600, 400})
            .add<engine::Image>(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), engine::Image::Shape::RoundedPanel);
        auto& ring = widget(s, "ring", {200, 200}, {80, 80}).add<engine::Image>(glm::vec4(1.0f), engine::Image::Shape::Ring);
        ring.ringWidth = 8.0f;
        auto& timer = widget(s, "timer", {300, 200}, {80, 80}).add<engine::Image>(glm::vec4(1.0f));
        timer.fillDirection = engine::Image::FillDirection::Radial;
        timer.setFillAmount(0.5f);
        widget(s, "label", {640, 500}, {400, 60}).add<engine::Text>("GO", 32.0f).color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        widget(s, "bar", {640, 100}, {300, 20}).add<engine::Image>(glm::vec4(1, 0.5f, 0, 1));
    });
    w.build();
    const auto& b = w.geometry.batches();
    // The panel's shadow and the panel; the ring and the radially cut square share the full
    // program; the two glyphs; the bar.
    ASSERT_EQ(b.size(), 4u);
    const UiVariant want[] = {UiVariant::Box, UiVariant::Full, UiVariant::Glyph, UiVariant::Box};
    const std::uint32_t quads[] = {2, 2, 2, 1};
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].variant, want[i]) << "batch " << i;
        EXPECT_EQ(b[i].count, quads[i] * 6u) << "batch " << i;
        EXPECT_EQ(b[i].first, next) << "batch " << i;
        EXPECT_EQ(b[i].texture != nullptr, want[i] == UiVariant::Glyph) << "batch " << i;
        next += b[i].count;
    }
    EXPECT_EQ(next, w.geometry.vertices().size());
}
