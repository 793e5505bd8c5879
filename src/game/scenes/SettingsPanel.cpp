/*
 * Builds the whole Settings screen in one pass, as a tree of objects under a hidden panel. The
 * sliders are handed to an AudioSystem on the panel, while the selection marks and the policy
 * button go to the MainMenu, so those two can work on widgets made here. Presses run through
 * callbacks that hold references to the menu and to scene objects, which must therefore outlive
 * the panel. Later siblings draw over earlier ones, so the sub-panels come after the buttons they
 * have to cover.
 */
#include "game/scenes/SettingsPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/ControlMode.h"
#include "game/menu/AudioSystem.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/DisplaySettingsPanel.h"
#include "game/scenes/GhostSettingsPanel.h"
#include "game/scenes/KeySettingsPanel.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/MenuSceneData.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"

#include <fmt/format.h>

#include <string>

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using menukit::opens;
using menukit::panel;
using menukit::topBar;
using ui::button;
using ui::fill;
using ui::label;
using ui::widget;

using ui::kHeight;
using ui::kWidth;

}  // namespace

void buildSettings(Scene& s, Object& root, MainMenu& menu, const MenuSceneData& data, engine::AudioSource& music,
                   engine::AudioSource& ui) {
    Object& settings = panel(s, "Settings", &root, palette::kBackdrop, false);
    topBar(s, settings, "SETTINGS", menu);
    auto& back = button(s, "Back", &settings, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    // `settings` is itself a reference, so the capture binds to the panel object and not to a
    // local that ends with this function.
    back.onClick.push_back([&menu, &settings] {
        menu.MenuSelection("settingback");
        settings.setActive(false);
    });

    // Sound: two sliders on the left card.
    Object& sound = widget(s, "Sound", &settings, {340.0f, 380.0f}, {520.0f, 400.0f});
    // With centered pivots this card spans 80 to 600 px across and the controls card 660 to 1220,
    // which leaves 60 px between them.
    fill(sound, palette::kPanel, Image::Shape::RoundedPanel, 24.0f);
    label(s, "Title", &sound, {0.0f, 155.0f}, {480.0f, 50.0f}, "SOUND", 34.0f, palette::kGold, true);
    // The handlers below capture this component by reference, before its fields are filled in
    // further down. That order works because they run only on later events.
    auto& audio = settings.add<AudioSystem>();
    auto slider = [&](const char* name, const char* caption, float y, float value, int which) -> engine::Slider& {
        // The caption's left edge lies at -130 - 100 = -230, just left of the 440 px slider's edge
        // at -220. Its center is 45 px above the slider's, so MUSIC at y = 40 has its caption at
        // 85.
        label(s, std::string(name) + "Label", &sound, {-130.0f, y + 45.0f}, {200.0f, 40.0f}, caption, 26.0f,
              palette::kText, true, Text::Alignment::Left);
        Object& o = widget(s, name, &sound, {0.0f, y}, {440.0f, 44.0f});
        // The face has zero alpha, so it adds no color of its own; unlike the decorations on the
        // buttons below, it keeps its raycastTarget setting.
        fill(o, {0.02f, 0.03f, 0.08f, 0.0f}, Image::Shape::Rectangle);
        // The stored volume goes in through the constructor, before any handler is attached, so
        // building the panel does not count as a change by the player.
        auto& sl = o.add<engine::Slider>(0.0f, 1.0f, value);
        sl.fillColor = palette::kChoice;
        // A press selects the slider for storing; so does any change of its value, so that a
        // value set from a script is kept as one set by hand.
        auto& trigger = o.add<engine::EventTrigger>();
        // `which` is copied because it is a parameter of the builder lambda and is gone when the
        // press comes. It is 1 for the music slider and 2 for the effects slider.
        trigger.pointerDown.push_back([&audio, which](const engine::PointerEvent&) { audio.Button(which); });
        sl.onValueChanged.push_back([&audio, which](float) { audio.Button(which); });
        return sl;
    };
    audio.Music = &slider("MusicSlider", "MUSIC", 40.0f, data.musicVolume, 1);
    audio.UISound = &slider("SoundSlider", "EFFECTS", -100.0f, data.interfaceVolume, 2);
    // AudioSystem gets plain pointers to both sources, so the caller must keep them alive as long
    // as the panel.
    audio.MusicClip = &music;
    audio.UISoundClip = &ui;

    // Controls: two choices with a mark on the one in use.
    Object& controls = widget(s, "Controls", &settings, {940.0f, 380.0f}, {560.0f, 400.0f});
    fill(controls, palette::kPanel, Image::Shape::RoundedPanel, 24.0f);
    label(s, "Title", &controls, {0.0f, 155.0f}, {480.0f, 50.0f}, "DRIVING CONTROLS", 34.0f, palette::kGold, true);
    // Makes one large choice button with its icon, caption and selection mark, and returns the
    // mark rather than the button, since the mark is what gets shown or hidden as the choice
    // changes.
    auto choice = [&](const char* name, const char* caption, float x, bool wheel) -> Object& {
        // The empty caption stops button() from making its centered "Label"; the one added below
        // sits at y = -80, under the icon.
        auto& b = button(s, name, &controls, {x, 10.0f}, {230.0f, 230.0f}, "", palette::kCard);
        Object& icon = widget(s, "Icon", &b.object(), {0.0f, 25.0f}, {120.0f, 120.0f});
        if (wheel) {
            auto& img = fill(icon, palette::kText, Image::Shape::SteeringWheel);
            img.ringWidth = 14.0f;
            // Everything laid over the button gives up touches, or a press on the icon or mark
            // would not reach the button beneath.
            img.raycastTarget = false;
        } else {
            for (int k = 0; k < 2; ++k) {
                // The brake spans -57 to -7 px and the gas pedal 7 to 57, so both fit the 120 px
                // icon with 14 px between them.
                Object& pedal = widget(s, k == 0 ? "Brake" : "Gas", &icon, {k == 0 ? -32.0f : 32.0f, 0.0f},
                                       {50.0f, k == 0 ? 70.0f : 100.0f});
                fill(pedal, k == 0 ? palette::kDanger : palette::kGo, Image::Shape::RoundedPanel, 10.0f).raycastTarget = false;
            }
        }
        label(s, "Label", &b.object(), {0.0f, -80.0f}, {220.0f, 40.0f}, caption, 24.0f, palette::kText, true);
        // The mark is 14 px larger than the button and so stands out 7 px on each side, the same
        // as the ring's width.
        Object& mark = widget(s, "Mark", &b.object(), {0.0f, 0.0f}, {244.0f, 244.0f});
        auto& ring = fill(mark, palette::kGold, Image::Shape::Ring);
        ring.ringWidth = 7.0f;
        ring.raycastTarget = false;
        // The badge reaches 95 + 25 = 120 px from the center, within the mark's half size of 122.
        // As a child of the mark it appears and disappears with it.
        Object& tick = widget(s, "Badge", &mark, {95.0f, 95.0f}, {50.0f, 50.0f});
        fill(tick, palette::kGold, Image::Shape::Circle).raycastTarget = false;
        label(s, "Label", &tick, {0.0f, 0.0f}, {50.0f, 50.0f}, "OK", 18.0f, palette::kInk, true);
        // The press only tells the menu; neither mark is changed here.
        b.onClick.push_back([&menu, wheel] { wheel ? menu.ChangeControlSteering() : menu.ChangeControlbtnz(); });
        return mark;
    };
    menu.steeringselect = &choice("Steering", "WHEEL", -130.0f, true);
    menu.buttonselect = &choice("Buttons", "PEDALS", 130.0f, false);
    // Exactly one mark is visible when building ends, the wheel's, until something switches them.
    menu.buttonselect->setActive(false);
    // Opens the layout editor's panel, made further down (buildMenuScene wires it).
    button(s, "Layout", &controls, {-135.0f, -150.0f}, {250.0f, 60.0f}, "EDIT LAYOUT", palette::kChoice, 24.0f);
    // When the on-screen controls show in play: each press takes the next of Auto, Always, Never.
    auto caption = [](OnScreenChoice c) { return fmt::format("ON-SCREEN: {}", onScreenChoiceName(c)); };
    auto& onScreen = button(s, "OnScreen", &controls, {135.0f, -150.0f}, {250.0f, 60.0f},
                            caption(storedOnScreenChoice()), palette::kChoice, 20.0f);
    // The caption starts with fixed text and is never empty, so button() has made the "Label"
    // child. With an empty caption there would be no such child to read the Text from.
    Text* onScreenLabel = onScreen.object().findChild("Label")->get<Text>();
    onScreen.onClick.push_back([&menu, onScreenLabel, caption] {
        // Steps from the stored choice rather than from the label, so a change made elsewhere is
        // respected. The modulo wraps the last value to 0, which needs the choices numbered from 0
        // without gaps.
        const auto next = static_cast<OnScreenChoice>((static_cast<int>(storedOnScreenChoice()) + 1) % kOnScreenChoiceCount);
        setOnScreenChoice(menu.engine(), next);
        onScreenLabel->text = caption(next);
    });

    auto& policy = button(s, "Policy", &settings, {kWidth * 0.5f, 70.0f}, {260.0f, 52.0f}, "PRIVACY POLICY", palette::kQuiet, 20.0f);
    policy.onClick.push_back([&menu] { menu.MenuSelection("policy"); });
    menu.pageButtons[0] = &policy.object();

    engine::Button& keys = addKeysButton(settings);  // before the display panel, which draws over it
    engine::Button& ghost = addGhostButton(settings);
    // Display and graphics: a panel of its own over this one.
    auto& display = button(s, "DisplayButton", &settings, {kWidth * 0.5f, 140.0f}, {260.0f, 52.0f}, "DISPLAY",
                           palette::kChoice, 20.0f);
    // Created hidden and with a fully transparent color, after the display, keys and ghost
    // buttons, so that it lies over them once shown.
    Object& displayPanel = panel(s, "Display", &settings, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    buildDisplaySettings(displayPanel, ui);
    opens(display.object(), displayPanel, ui);
    addKeySettings(settings, keys, ui);
    addGhostSettings(settings, ghost, ui);
}

}  // namespace game
