// MenuPanels: the menu scene's panel pieces: a full-screen panel, the top bar with the balance,
// a button that opens a panel.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <glm/vec4.hpp>

#include <string>

namespace game {
class MainMenu;
}

namespace game::menukit {

// A full-screen panel whose children are laid out in screen pixels (its reference point is the
// bottom-left corner of the screen).
engine::Object& panel(engine::Scene& s, const std::string& name, engine::Object* parent, glm::vec4 background,
                      bool shown);
// A strip across the top with the panel's title on the left and the balance on the right.
engine::Text& topBar(engine::Scene& s, engine::Object& p, const std::string& title, MainMenu& menu);
// `opener`'s button clicks and shows `target`.
void opens(engine::Object& opener, engine::Object& target, engine::AudioSource& ui);

}  // namespace game::menukit
