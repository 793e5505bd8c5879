/*
 * Scales the turn by frame time, so speed does not depend on frame rate.
 */
#include "game/menu/ShowroomTurntable.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void ShowroomTurntable::update() { transform().rotate({0.0f, degreesPerSecond * time().deltaTime(), 0.0f}); }

}  // namespace game
