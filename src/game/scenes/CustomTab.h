// CustomTab: the level map's "CUSTOM" button and the panel it opens, the player's own courses.
#pragma once

#include "engine/core/Fwd.h"

namespace game {

// Adds "CUSTOM" to the level map's top bar and the panel "Custom" to the menu's root (shown over
// the map; its "Back" hides it): the list of custom courses (CustomCoursesList) and "NEW COURSE".
void buildCustomTab(engine::Scene& scene, engine::Object& menuRoot, engine::Object& levelMap, engine::AudioSource& click);

}  // namespace game
