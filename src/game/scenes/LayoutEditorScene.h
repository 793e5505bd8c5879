// LayoutEditorScene: builds the menu's layout editor, where the player arranges the on-screen driving controls.
#pragma once

namespace engine {
class AudioSource;
class Object;
class Scene;
}  // namespace engine

namespace game {

// Fills `layoutPanel`, a full-screen panel whose reference point is the screen's bottom-left
// corner (the menu's child "Layout"), with the twelve layout buttons at their designed places
// (ControlPlaces.h), an opacity and a size slider for each, the reset button and a back button
// that hides the panel again. `click` is the menu's click sound. docs/controls.md lists the paths.
void buildLayoutEditor(engine::Scene& scene, engine::Object& layoutPanel, engine::AudioSource& click);

}  // namespace game
