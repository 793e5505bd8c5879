// GameplayItems: the gameplay behaviour of the course loader's items, given in GameplayItems.cpp.
#pragma once

namespace game::gameplay {

// Registers the decorators that give the course loader's items their gameplay behaviour.
void registerCourseDecorators();

}  // namespace game::gameplay
