/*
 * Builds the ghost page of the Settings and the button that leads to it. Each row pairs a getter
 * with a press handler, and both read the stored settings afresh, so the page keeps no copy that
 * could go stale. The button is made on its own and returned, because the caller passes it back
 * later as the opener of the panel.
 */
#include "game/scenes/GhostSettingsPanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/SettingsPage.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"
#include "game/settings/GhostSettings.h"

#include <string>

namespace game {

void buildGhostSettings(engine::Object& ghostPanel, engine::AudioSource& click) {
    engine::Object& card = ui::settingsPage(ghostPanel, "GHOST", 300.0f, click);
    const ui::ChoiceRow rows[] = {
        {"Ghost", "GHOST CAR", [] { return std::string(GhostSettings::stored().on ? "ON" : "OFF"); },
         [] {
             // Loads the whole record before changing one field, so storing it keeps the other
             // row's choice.
             GhostSettings s = GhostSettings::stored();
             s.on = !s.on;
             s.store();
         }},
        {"Source", "RACE AGAINST",
         [] { return std::string(GhostSettings::stored().source == GhostSource::Author ? "AUTHOR" : "YOUR BEST"); },
         [] {
             GhostSettings s = GhostSettings::stored();
             // Author turns to Best and any other value to Author, so two presses from Author
             // return to it.
             s.source = s.source == GhostSource::Author ? GhostSource::Best : GhostSource::Author;
             s.store();
         }},
    };
    ui::choiceRow(card, rows[0], 80.0f, click);
    ui::choiceRow(card, rows[1], 14.0f, click);
    ui::label(ghostPanel.scene(), "Note", &card, {0.0f, -90.0f}, {820.0f, 60.0f},
              "The ghost drives your best run, or the author's, beside you; the splits compare to it.\n"
              "The author's run is made the first time it is raced.",
              18.0f, palette::kSoftText);
}

engine::Button& addGhostButton(engine::Object& settings) {
    using ui::kWidth;
    return ui::button(settings.scene(), "GhostButton", &settings, {kWidth * 0.5f + 290.0f, 140.0f}, {260.0f, 52.0f},
                      "GHOST", palette::kChoice, 20.0f);
}

void addGhostSettings(engine::Object& settings, engine::Button& opener, engine::AudioSource& click) {
    engine::Object& panel = menukit::panel(settings.scene(), "Ghost", &settings, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    buildGhostSettings(panel, click);
    menukit::opens(opener.object(), panel, click);
}

}  // namespace game
