/*
 * Builds the display settings page as a table of choice rows, each made of a function that reads
 * the stored settings as text and one that steps them. Nothing is held in the panel itself: a row
 * loads the settings afresh each time it shows or changes a value, so the stored copy is the only
 * state. A new setting needs one more entry in the table and room on the card.
 */
#include "game/scenes/DisplaySettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/SettingsPage.h"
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

std::string onOff(bool on) { return on ? "ON" : "OFF"; }

// A cap of 0 means that there is no limit, so it is shown as a word and not as "0 FPS".
std::string frameCapName(int cap) { return cap == 0 ? "UNLIMITED" : fmt::format("{} FPS", cap); }

// A row of the stored display settings: `value` reads them, `advance` steps them and stores them.
ui::ChoiceRow row(const char* name, const char* caption, std::function<std::string(const DisplaySettings&)> value,
                  std::function<void(DisplaySettings&)> advance) {
    // Both callbacks capture their function by value, as they are called long after row() has
    // returned.
    return {name, caption, [value] { return value(DisplaySettings::stored()); }, [advance] {
                // Loads the whole record, changes one field and stores it all, so a press keeps
                // what the other rows have stored since the panel was built.
                DisplaySettings settings = DisplaySettings::stored();
                advance(settings);
                settings.store();
            }};
}

}  // namespace

void buildDisplaySettings(Object& displayPanel, engine::AudioSource& click) {
    Object& card = ui::settingsPage(displayPanel, "DISPLAY & GRAPHICS", 500.0f, click);
    Scene& s = displayPanel.scene();
    // The table lives only during this call; each row's callbacks own what they need. The order
    // here is the order on the card, from the top down.
    const ui::ChoiceRow rows[] = {
        row("Mode", "WINDOW", [](const DisplaySettings& d) { return std::string(windowModeName(d.mode)); },
            [](DisplaySettings& d) { d.mode = nextWindowMode(d.mode); }),
        row("Vsync", "VSYNC", [](const DisplaySettings& d) { return onOff(d.vsync); },
            [](DisplaySettings& d) { d.vsync = !d.vsync; }),
        row("FrameCap", "FRAME CAP", [](const DisplaySettings& d) { return frameCapName(d.frameCap); },
            [](DisplaySettings& d) { d.frameCap = nextFrameCap(d.frameCap); }),
        row("FrameRate", "SHOW FPS", [](const DisplaySettings& d) { return onOff(d.showFrameRate); },
            [](DisplaySettings& d) { d.showFrameRate = !d.showFrameRate; }),
        row("Quality", "GRAPHICS QUALITY", [](const DisplaySettings& d) { return std::string(qualityName(d.quality)); },
            [](DisplaySettings& d) { d.quality = nextQuality(d.quality); }),
        row("UiScale", "UI SCALE", [](const DisplaySettings& d) { return uiScaleName(d.uiScale); },
            [](DisplaySettings& d) { d.uiScale = nextUiScale(d.uiScale); }),
        row("SpeedUnits", "SPEED UNITS", [](const DisplaySettings& d) { return std::string(d.speedInMph ? "MPH" : "KM/H"); },
            [](DisplaySettings& d) { d.speedInMph = !d.speedInMph; }),
    };
    // Seven rows at steps of 58 run from 200 down to -148. An eighth would sit at -206 and run
    // into the note at -220, so the spacing must shrink before a row is added.
    float y = 200.0f;
    for (const ui::ChoiceRow& r : rows) {
        ui::choiceRow(card, r, y, click);
        y -= 58.0f;
    }
    ui::label(s, "Note", &card, {0.0f, -220.0f}, {820.0f, 36.0f},
              "Display changes apply at the next start (SHOW FPS at the next screen); the window size is kept when you quit.",
              18.0f, palette::kSoftText);
}

}  // namespace game
