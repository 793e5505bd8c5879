// SettingsPage: the frame of a full-screen Settings sub-panel (title bar, back button, card) and its rows of stepped choices.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace game::ui {

// One row: a caption on the left, a button on the right that shows the value and steps it on.
struct ChoiceRow {
    const char* name;     // the button object's name, for scripts and tests
    const char* caption;  // what the player reads on the left
    std::function<std::string()> value;  // the stored value as the button shows it
    std::function<void()> advance;       // stores the next choice
};

// Fills `page` (full screen, hidden) with the backdrop, a top bar with `title` and a "BACK" button
// ("Back") that hides it.
void pageFrame(engine::Object& page, const char* title, engine::AudioSource& click);
// The frame above and a card of `cardHeight` px ("Card"); returns the card.
engine::Object& settingsPage(engine::Object& page, const char* title, float cardHeight, engine::AudioSource& click);
// The row at height `y` on `card`; a press clicks, advances and shows the new value.
void choiceRow(engine::Object& card, const ChoiceRow& row, float y, engine::AudioSource& click);

}  // namespace game::ui
