// CourseFeel: the sounds the course's moving furniture makes, wired as the course is built.
#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace game {

class CrusherCycle;

// Gives a moving crusher an Effects source of its own and the "crusher_warn" cue it plays as its
// warning begins.
void addCrusherWarning(engine::Object& crusher, CrusherCycle& cycle);

}  // namespace game
