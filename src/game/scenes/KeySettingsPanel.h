// KeySettingsPanel: the Settings' "KEYS" panel: every bindable action with its keyboard key and its
// pad button, a reset to the default keys, and the steering sensitivity.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// Adds to `settings` (the Settings panel, in the scene being built) its "KEYS" button ("KeysButton"),
// left of "DISPLAY"; made before the other sub-panels, so that they draw over it.
engine::Button& addKeysButton(engine::Object& settings);

// Adds to `settings` the full-screen panel `opener` opens ("Keys", hidden), last, so that it draws
// over every other widget of Settings, with a cell per action and device ("Card/GasKey",
// "Card/GasPad", ...): choosing one waits for the next key (KeyRebinder), and the answer, a refusal
// among them, shows on "Card/Message". "Card/Reset" puts the default keys back; "Card/Steering" is
// the steering sensitivity slider, 50 to 150 %. Every change applies at once and is stored in the
// profile. `click` is the menu's click sound; "Back" hides the panel. docs/menu.md lists the paths.
void addKeySettings(engine::Object& settings, engine::Button& opener, engine::AudioSource& click);

}  // namespace game
