// SettingsPanel: the menu's Settings panel: sound, driving controls, and the buttons that open
// the display, keys and ghost panels.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

class MainMenu;
struct MenuSceneData;

// Builds "Settings" (hidden) under `root`: the volume sliders start at the stored volumes in
// `data`; `music` and `ui` are the menu's music and click sources.
void buildSettings(engine::Scene& s, engine::Object& root, MainMenu& menu, const MenuSceneData& data,
                   engine::AudioSource& music, engine::AudioSource& ui);

}  // namespace game
