/*
 * Lays out full-screen pages with a title bar and a BACK button, optionally with a card that holds
 * rows of settings. settingsPage builds on pageFrame and returns the card, which choiceRow then
 * fills one row at a time. The button handlers keep a reference to the click sound, so it must
 * outlive the pages.
 */
#include "game/scenes/SettingsPage.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"

namespace game::ui {

using engine::Object;
using engine::Scene;
using engine::Text;

void pageFrame(Object& page, const char* title, engine::AudioSource& click) {
    Scene& s = page.scene();
    fill(page, palette::kBackdrop, engine::Image::Shape::Rectangle);
    Object& bar = widget(s, "TopBar", &page, {kWidth * 0.5f, kHeight - 45.0f}, {kWidth, 90.0f});
    fill(bar, palette::kBar, engine::Image::Shape::Rectangle);
    label(s, "Title", &bar, {0.0f, 0.0f}, {600.0f, 60.0f}, title, 36.0f, palette::kGold, true);
    auto& back = button(s, "Back", &page, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    // BACK only deactivates the page, so its widgets remain and it can be shown again by
    // activating it.
    back.onClick.push_back([&click, &page] {
        click.play();
        page.setActive(false);
    });
}

Object& settingsPage(Object& page, const char* title, float cardHeight, engine::AudioSource& click) {
    pageFrame(page, title, click);
    Object& card = widget(page.scene(), "Card", &page, {kWidth * 0.5f, 345.0f}, {860.0f, cardHeight});
    fill(card, palette::kPanel, engine::Image::Shape::RoundedPanel, 24.0f);
    return card;
}

void choiceRow(Object& card, const ChoiceRow& row, float y, engine::AudioSource& click) {
    Scene& s = card.scene();
    label(s, std::string(row.name) + "Label", &card, {-170.0f, y}, {380.0f, 44.0f}, row.caption, 24.0f, palette::kText,
          true, Text::Alignment::Left);
    auto& b = button(s, row.name, &card, {200.0f, y}, {300.0f, 52.0f}, row.value(), palette::kChoice, 22.0f);
    Text* caption = b.object().findChild("Label")->get<Text>();
    // The row is captured by copy, so the caller's ChoiceRow may be a temporary; whatever its
    // functions refer to must still outlive the button. advance() has to run before value(), or
    // the caption would show the previous choice.
    b.onClick.push_back([&click, caption, row] {
        click.play();
        row.advance();
        caption->text = row.value();
    });
}

}  // namespace game::ui
