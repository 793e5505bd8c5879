// The layout editor: twelve pictures of the driving controls that the player drags, presses to
// select, and fades and sizes with the selected control's two sliders.
#include "game/scenes/LayoutEditorScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonAlpha.h"
#include "game/controls/buttonIndex.h"
#include "game/controls/buttonReset.h"
#include "game/controls/buttonScale.h"
#include "game/controls/buttonset.h"
#include "game/controls/mousedrag.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/LayoutSceneData.h"
#include "game/scenes/UiKit.h"

#include <algorithm>
#include <array>
#include <string>

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec2;
using glm::vec4;


// What the slider card calls each control, in layout number order.
constexpr std::array<const char*, kLayoutButtonCount> kControlTitles{
    "GAS",       "BRAKE",       "STEER LEFT",      "STEER RIGHT", "STEERING WHEEL", "NITRO",
    "HANDBRAKE", "CAMERA VIEW", "CAMERA DISTANCE", "LOOK BACK",   "HEADLIGHTS",     "PAUSE",
};

// The card opens on the pair the sliders settle on a second later (buttonIndex::DummySliders),
// so that it does not change under the player's eyes.
constexpr int kFirstShownPair = buttonIndex::kFirstShownPair;

using ui::fill;
using ui::widget;

// The editor writes every caption in bold.
Text& label(Scene& s, const std::string& name, Object* parent, vec2 pos, vec2 size, const std::string& text,
            float fontSize, vec4 c, Text::Alignment align = Text::Alignment::Center) {
    return ui::label(s, name, parent, pos, size, text, fontSize, c, true, align);
}

// The editor's two buttons: one caption size, corners of 20 px.
engine::Button& button(Scene& s, const std::string& name, Object* parent, vec2 pos, vec2 size,
                       const std::string& caption, vec4 c) {
    return ui::button(s, name, parent, pos, size, caption, c, 26.0f, 20.0f);
}

// One slider row: an opaque strip (so the rows stacked beneath it do not show through while
// every row is shown at the editor's start), a caption and the slider itself (child "Slider").
engine::Slider& sliderRow(Scene& s, Object& row, vec2 at, float y, const char* caption, const LayoutSliderRange& r) {
    label(s, "Label", &row, {-190.0f, y}, {150.0f, 40.0f}, caption, 24.0f, palette::kSoftText, Text::Alignment::Left);
    Object& o = widget(s, "Slider", &row, {at.x, y}, {at.y, 40.0f});
    fill(o, palette::opaque(palette::kTrack), Image::Shape::RoundedPanel, 20.0f);
    auto& slider = o.add<engine::Slider>(r.min, r.max, r.value);
    slider.fillColor = palette::kChoice;
    return slider;
}

// A picture of control k at its designed place: selection marker (child 0, shown for the pair
// the card opens on), caption, and the press, release and drag that edit it.
Object& layoutButton(Scene& s, Object& panel, int k, float opacity) {
    const ControlPlace& place = kControlPlaces[static_cast<std::size_t>(k)];
    Object& b = widget(s, place.name, &panel, place.position, place.size);
    b.transform().setLocalScale(glm::vec3(kLayoutScale));
    Image& picture = fill(b, {1.0f, 1.0f, 1.0f, opacity}, place.shape, 60.0f);
    picture.ringWidth = 60.0f;

    Object& marker = widget(s, "Marker", &b, {0.0f, 0.0f}, place.size + vec2(72.0f));
    Image& ring = fill(marker, palette::kGold, Image::Shape::Ring);
    ring.ringWidth = 18.0f;
    ring.raycastTarget = false;
    marker.setActive(k == kFirstShownPair);
    if (place.caption[0] != '\0') {
        // Captions grow with the picture: 64 px on a 240 px control.
        const float fontSize = 64.0f * std::min(place.size.x, place.size.y) / 240.0f;
        label(s, "Label", &b, {0.0f, 0.0f}, place.size, place.caption, fontSize, palette::kInk);
    }
    return b;
}

}  // namespace

void buildLayoutEditor(Scene& scene, Object& layoutPanel, engine::AudioSource& click) {
    const LayoutSceneData data = readLayoutSceneData(gameSection("controls"));

    // Opaque, so the settings panel beneath neither shows nor takes touches.
    fill(layoutPanel, palette::kBackdrop, Image::Shape::Rectangle);
    label(scene, "Title", &layoutPanel, {640.0f, 675.0f}, {700.0f, 60.0f}, "CONTROL LAYOUT", 40.0f, palette::kGold);
    label(scene, "Hint", &layoutPanel, {640.0f, 625.0f}, {760.0f, 40.0f},
          "Drag a control to move it. Press it to set its opacity and size.", 22.0f, palette::kSoftText);

    Object& card = widget(scene, "Sliders", &layoutPanel, {640.0f, 350.0f}, {600.0f, 260.0f});
    fill(card, palette::opaque(palette::kPanel), Image::Shape::RoundedPanel, 24.0f);

    std::array<Object*, kLayoutButtonCount> alphaRows{};
    std::array<Object*, kLayoutButtonCount> scaleRows{};
    std::array<engine::Slider*, kLayoutButtonCount> alphaSliders{};
    std::array<engine::Slider*, kLayoutButtonCount> scaleSliders{};
    // Pair 10 is made last so that it lies on top while every row is shown.
    std::array<int, kLayoutButtonCount> rowOrder{};
    for (int n = 0, k = 0; k < kLayoutButtonCount; ++k) {
        if (k != kFirstShownPair) {
            rowOrder[static_cast<std::size_t>(n++)] = k;
        }
    }
    rowOrder.back() = kFirstShownPair;
    for (int k : rowOrder) {
        const auto i = static_cast<std::size_t>(k);
        Object& a = widget(scene, "Opacity" + std::to_string(k), &card, {0.0f, 50.0f}, {570.0f, 130.0f});
        fill(a, palette::opaque(palette::kPanel), Image::Shape::RoundedPanel, 24.0f).raycastTarget = false;
        label(scene, "Name", &a, {0.0f, 35.0f}, {540.0f, 44.0f}, kControlTitles[i], 30.0f, palette::kGold);
        alphaSliders[i] = &sliderRow(scene, a, {80.0f, 360.0f}, -25.0f, "OPACITY", data.opacity);
        Object& z = widget(scene, "Size" + std::to_string(k), &card, {0.0f, -75.0f}, {570.0f, 90.0f});
        fill(z, palette::opaque(palette::kPanel), Image::Shape::RoundedPanel, 24.0f).raycastTarget = false;
        scaleSliders[i] = &sliderRow(scene, z, {80.0f, 360.0f}, 0.0f, "SIZE", data.size);
        alphaRows[i] = &a;
        scaleRows[i] = &z;
    }

    auto& reset = button(scene, "Reset", &layoutPanel, {530.0f, 80.0f}, {200.0f, 70.0f}, "RESET", palette::kAction);
    auto& back = button(scene, "Back", &layoutPanel, {750.0f, 80.0f}, {200.0f, 70.0f}, "DONE", palette::kQuiet);

    // The pictures come last: a control dragged over the card is drawn on top of it.
    std::array<Object*, kLayoutButtonCount> buttons{};
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        buttons[static_cast<std::size_t>(k)] = &layoutButton(scene, layoutPanel, k, data.opacity.value);
    }
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Object& b = *buttons[i];
        auto& index = b.add<buttonIndex>();
        index.Buttons = buttons;
        index.AlphaSliders = alphaRows;
        index.ScaleSliders = scaleRows;
        // The press selects before a drag can begin, so the drag stores this button's place.
        auto& touch = b.add<engine::EventTrigger>();
        touch.pointerDown.push_back([&index, k](const engine::PointerEvent&) { index.brakedown(k); });
        touch.pointerUp.push_back([&index](const engine::PointerEvent&) { index.brakeUp(); });
        b.add<mousedrag>();

        auto& fade = alphaRows[i]->add<buttonAlpha>();
        fade.alpha = data.opacity.value;
        fade.volume = alphaSliders[i];
        fade.btn = &b;
        fade.j = k;
        auto& size = scaleRows[i]->add<buttonScale>();
        size.alpha = data.size.value;
        size.volume = scaleSliders[i];
        size.btn = &b;
        size.j = k;
    }

    // The defaults are captured before any stored place is applied: buttonReset starts first.
    auto& resetter = layoutPanel.add<buttonReset>();
    resetter.buttons = buttons;
    layoutPanel.add<buttonset>().buttons = buttons;

    reset.onClick.push_back([&click, &resetter] {
        click.play();
        resetter.resetButton();
    });
    back.onClick.push_back([&click, &layoutPanel] {
        click.play();
        layoutPanel.setActive(false);
    });
}

}  // namespace game
