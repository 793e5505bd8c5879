// SetShown: shows or hides an object the scene may have left unset.
#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace game {

// Components reach scene objects through fields the scene may leave empty; a missing object is
// skipped rather than trusted.
void setShown(engine::Object* object, bool shown);

}  // namespace game
