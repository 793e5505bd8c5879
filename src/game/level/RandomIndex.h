// RandomIndex: the uniform draw the run uses to pick among equal choices (voices, car paints).
#pragma once

namespace game {

// A uniform draw from 0 .. count - 1; 0 when count is 0 or less.
int randomIndex(int count);

}  // namespace game
