#include "game/scenes/DisplaySettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"
#include "game/settings/DisplaySettings.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace game {
namespace {

using engine::Object;
using engine::Scene;
using engine::Text;

// Each row names its value and steps the stored settings to the next choice.
struct SettingRow {
    const char* name;     // the object's name, for scripts and tests
    const char* caption;  // what the player reads on the left
    std::function<std::string(const DisplaySettings&)> value;
    std::function<void(DisplaySettings&)> advance;
};

std::string onOff(bool on) { return on ? "ON" : "OFF"; }

std::string frameCapName(int cap) { return cap == 0 ? "UNLIMITED" : fmt::format("{} FPS", cap); }

void addRow(Scene& s, Object& card, const SettingRow& row, float y, engine::AudioSource& click) {
    ui::label(s, std::string(row.name) + "Label", &card, {-170.0f, y}, {380.0f, 44.0f}, row.caption, 24.0f,
              palette::kText, true, Text::Alignment::Left);
    auto& b = ui::button(s, row.name, &card, {200.0f, y}, {300.0f, 52.0f}, row.value(DisplaySettings::stored()),
                         palette::kChoice, 22.0f);
    Text* caption = b.object().findChild("Label")->get<Text>();
    b.onClick.push_back([&click, caption, row] {
        click.play();
        DisplaySettings settings = DisplaySettings::stored();
        row.advance(settings);
        settings.store();
        caption->text = row.value(settings);
    });
}

}  // namespace

void buildDisplaySettings(Object& displayPanel, engine::AudioSource& click) {
    Scene& s = displayPanel.scene();
    constexpr float kWidth = 1280.0f;
    constexpr float kHeight = 720.0f;
    ui::fill(displayPanel, palette::kBackdrop, engine::Image::Shape::Rectangle);
    Object& bar = ui::widget(s, "TopBar", &displayPanel, {kWidth * 0.5f, kHeight - 45.0f}, {kWidth, 90.0f});
    ui::fill(bar, palette::kBar, engine::Image::Shape::Rectangle);
    ui::label(s, "Title", &bar, {0.0f, 0.0f}, {600.0f, 60.0f}, "DISPLAY & GRAPHICS", 36.0f, palette::kGold, true);
    auto& back = ui::button(s, "Back", &displayPanel, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK",
                            palette::kQuiet, 24.0f);
    back.onClick.push_back([&click, &displayPanel] {
        click.play();
        displayPanel.setActive(false);
    });

    Object& card = ui::widget(s, "Card", &displayPanel, {kWidth * 0.5f, 345.0f}, {860.0f, 500.0f});
    ui::fill(card, palette::kPanel, engine::Image::Shape::RoundedPanel, 24.0f);
    const SettingRow rows[] = {
        {"Mode", "WINDOW", [](const DisplaySettings& d) { return std::string(windowModeName(d.mode)); },
         [](DisplaySettings& d) { d.mode = nextWindowMode(d.mode); }},
        {"Vsync", "VSYNC", [](const DisplaySettings& d) { return onOff(d.vsync); },
         [](DisplaySettings& d) { d.vsync = !d.vsync; }},
        {"FrameCap", "FRAME CAP", [](const DisplaySettings& d) { return frameCapName(d.frameCap); },
         [](DisplaySettings& d) { d.frameCap = nextFrameCap(d.frameCap); }},
        {"FrameRate", "SHOW FPS", [](const DisplaySettings& d) { return onOff(d.showFrameRate); },
         [](DisplaySettings& d) { d.showFrameRate = !d.showFrameRate; }},
        {"Quality", "GRAPHICS QUALITY", [](const DisplaySettings& d) { return std::string(qualityName(d.quality)); },
         [](DisplaySettings& d) { d.quality = nextQuality(d.quality); }},
        {"UiScale", "UI SCALE", [](const DisplaySettings& d) { return uiScaleName(d.uiScale); },
         [](DisplaySettings& d) { d.uiScale = nextUiScale(d.uiScale); }},
        {"SpeedUnits", "SPEED UNITS", [](const DisplaySettings& d) { return std::string(d.speedInMph ? "MPH" : "KM/H"); },
         [](DisplaySettings& d) { d.speedInMph = !d.speedInMph; }},
    };
    float y = 200.0f;
    for (const SettingRow& row : rows) {
        addRow(s, card, row, y, click);
        y -= 58.0f;
    }
    ui::label(s, "Note", &card, {0.0f, -220.0f}, {820.0f, 36.0f},
              "Display changes apply at the next start (SHOW FPS at the next screen); the window size is kept when you quit.",
              18.0f, palette::kSoftText);
}

}  // namespace game
