// GameplayItems: the gameplay behaviour of the course loader's items, given in GameplayItems.cpp.
#pragma once

namespace game {
class CourseDecorators;
}

namespace game::gameplay {

// Registers the decorators that give the course loader's items their gameplay behaviour.
void registerCourseDecorators(CourseDecorators& decorators);

}  // namespace game::gameplay
