/*
 * Builds the panel where the player rebinds keys and pad buttons and sets the steering
 * sensitivity. The opener button is made first, because addKeySettings needs it to wire up the
 * opening of the panel. The cells come from one table of actions, and each is registered with the
 * panel's KeyRebinder, so a click only has to pass on the cell's index. The slider works apart
 * from the rebinder: its handler stores the new percentage and rewrites the caption beside it.
 */
#include "game/scenes/KeySettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/KeyRebinder.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/SettingsPage.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"
#include "game/settings/SteeringSensitivity.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>

namespace game {
namespace {

using engine::Object;
using engine::Scene;
using engine::Text;
using vehicle::KeyAction;

struct ActionRow {
    KeyAction action;
    const char* name;     // the cells' names start with it, for scripts and tests
    const char* caption;  // what the player reads
};

// Each action needs its row here: the length follows kKeyActionCount, so a forgotten row would be
// left with a null name, which std::string cannot be built from. The order sets the layout, the
// first six going to the left column.
constexpr std::array<ActionRow, vehicle::kKeyActionCount> kRows{{
    {KeyAction::Gas, "Gas", "GAS"},
    {KeyAction::Brake, "Brake", "BRAKE"},
    {KeyAction::SteerLeft, "Left", "STEER LEFT"},
    {KeyAction::SteerRight, "Right", "STEER RIGHT"},
    {KeyAction::Handbrake, "Handbrake", "HANDBRAKE"},
    {KeyAction::Nitro, "Nitro", "NITRO"},
    {KeyAction::Camera, "Camera", "CAMERA"},
    {KeyAction::CameraDistance, "Distance", "CAMERA DISTANCE"},
    {KeyAction::LookBack, "LookBack", "LOOK BACK"},
    {KeyAction::Headlights, "Headlights", "HEADLIGHTS"},
    {KeyAction::Pause, "Pause", "PAUSE"},
    {KeyAction::Retry, "Retry", "RETRY"},
}};
// Two columns of six hold twelve rows. A thirteenth would get column 2, which is placed like
// column 1, and so would cover the right column's first row.
constexpr int kRowsPerColumn = 6;
constexpr float kColumnX = 295.0f;  // the two columns' centers, either side of the card's
constexpr float kFirstRowY = 185.0f;
constexpr float kRowStep = 52.0f;
using ui::kHeight;
using ui::kWidth;

std::string percentCaption(int percent) { return fmt::format("{} %", percent); }

// One column's heading and its action rows; each cell is a button that starts the wait for its key.
void addActionCells(Scene& s, Object& card, KeyRebinder& rebinder, engine::AudioSource& click) {
    for (int column = 0; column < 2; ++column) {
        const float x = column == 0 ? -kColumnX : kColumnX;
        const std::string n = std::to_string(column);
        ui::label(s, "KeyboardHeading" + n, &card, {x + 10.0f, kFirstRowY + 50.0f}, {190.0f, 34.0f}, "KEYBOARD", 18.0f,
                  palette::kSoftText, true);
        ui::label(s, "PadHeading" + n, &card, {x + 200.0f, kFirstRowY + 50.0f}, {170.0f, 34.0f}, "PAD", 18.0f,
                  palette::kSoftText, true);
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const ActionRow& row = kRows[i];
        const int column = static_cast<int>(i) / kRowsPerColumn;
        const float x = column == 0 ? -kColumnX : kColumnX;
        // For i = 7 (CAMERA DISTANCE) the column is 7 / 6 = 1 and the row 7 % 6 = 1, so y = 185 -
        // 52 = 133.
        const float y = kFirstRowY - kRowStep * static_cast<float>(static_cast<int>(i) % kRowsPerColumn);
        ui::label(s, std::string(row.name) + "Label", &card, {x - 195.0f, y}, {190.0f, 44.0f}, row.caption, 18.0f,
                  palette::kText, true, Text::Alignment::Left);
        for (bool pad : {false, true}) {
            auto& b = ui::button(s, std::string(row.name) + (pad ? "Pad" : "Key"), &card, {x + (pad ? 200.0f : 10.0f), y},
                                 {pad ? 170.0f : 190.0f, 44.0f}, "-", palette::kChoice, 16.0f);
            // Taken before the push, the size is the new cell's own index: from an empty list, 0
            // and 1 for GAS on keyboard and pad, then 2 and 3 for BRAKE. An index stays right
            // while the list grows.
            const std::size_t index = rebinder.cells.size();
            rebinder.cells.push_back({row.action, pad, b.object().findChild("Label")->get<Text>(), row.caption});
            b.onClick.push_back([&click, &rebinder, index] {
                click.play();
                rebinder.choose(index);
            });
        }
    }
}

void addSteeringSlider(Scene& s, Object& card) {
    constexpr float y = -118.0f;
    ui::label(s, "SteeringLabel", &card, {-435.0f, y}, {300.0f, 44.0f}, "STEERING SENSITIVITY", 20.0f, palette::kText, true,
              Text::Alignment::Left);
    Object& o = ui::widget(s, "Steering", &card, {60.0f, y}, {440.0f, 40.0f});
    ui::fill(o, {0.02f, 0.03f, 0.08f, 0.0f}, engine::Image::Shape::Rectangle);
    // The slider starts at the stored percentage, and its handler is attached further down, so
    // building the panel does not store a value.
    auto& slider = o.add<engine::Slider>(static_cast<float>(kMinSteeringPercent), static_cast<float>(kMaxSteeringPercent),
                                         static_cast<float>(storedSteeringPercent()));
    slider.setWholeNumbers(true);
    slider.fillColor = palette::kChoice;
    Text& value = ui::label(s, "SteeringValue", &card, {340.0f, y}, {140.0f, 44.0f}, percentCaption(storedSteeringPercent()),
                            22.0f, palette::kGold, true);
    slider.onValueChanged.push_back([&s, &value](float v) {
        // The slider reports a float, so setting and caption are rounded alike: 99.6 becomes 100
        // in both.
        setSteeringPercent(s.engine(), static_cast<int>(std::lround(v)));
        value.text = percentCaption(static_cast<int>(std::lround(v)));
    });
}

}  // namespace

engine::Button& addKeysButton(Object& settings) {
    return ui::button(settings.scene(), "KeysButton", &settings, {kWidth * 0.5f - 290.0f, 140.0f}, {260.0f, 52.0f}, "KEYS",
                      palette::kChoice, 20.0f);
}

void addKeySettings(Object& settings, engine::Button& opener, engine::AudioSource& click) {
    Scene& s = settings.scene();
    Object& keysPanel = menukit::panel(s, "Keys", &settings, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    menukit::opens(opener.object(), keysPanel, click);
    ui::pageFrame(keysPanel, "KEYS & STEERING", click);

    Object& card = ui::widget(s, "Card", &keysPanel, {kWidth * 0.5f, 340.0f}, {1220.0f, 560.0f});
    ui::fill(card, palette::kPanel, engine::Image::Shape::RoundedPanel, 24.0f);
    // The handlers of the cells and of the reset button keep references to this rebinder, so it
    // must live as long as they can be clicked.
    auto& rebinder = keysPanel.add<KeyRebinder>();
    auto& scope = keysPanel.add<engine::FocusScope>();
    rebinder.scope = &scope;
    addActionCells(s, card, rebinder, click);
    // Found by name, so the cells must exist by now, and renaming the Gas row in kRows would make
    // this lookup miss.
    scope.firstFocus.push_back(card.findChild("GasKey"));
    addSteeringSlider(s, card);
    rebinder.message = &ui::label(s, "Message", &card, {0.0f, -175.0f}, {1160.0f, 36.0f}, "", 18.0f, palette::kGold, true);
    auto& reset = ui::button(s, "Reset", &card, {0.0f, -235.0f}, {340.0f, 52.0f}, "RESET TO DEFAULTS", palette::kQuiet, 20.0f);
    reset.onClick.push_back([&click, &rebinder] {
        click.play();
        rebinder.resetToDefaults();
    });
}

}  // namespace game
