// RimPictures: the small picture of each rim style on the garage's rim-style buttons.
#pragma once

#include "engine/core/Fwd.h"

namespace game::ui {

// Puts a picture of rim style `style` (drawn from its rim model, face on) at the left of `button`
// (child "Picture") and moves the button's caption right to make room.
void addRimPicture(engine::Scene& s, engine::Object& button, int style);

}  // namespace game::ui
