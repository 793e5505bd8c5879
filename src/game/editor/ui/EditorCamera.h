// EditorCamera: the editor's two cameras on one object: a free orbit the player moves (WASD,
// mouse drag, wheel, right stick) and one that follows the path to the selected piece.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace game::editor {

class CourseView;
struct EditorCameraPose;

class EditorCamera : public engine::Component {
public:
    CourseView* view = nullptr;

    // Turns the orbit by a mouse drag of `pixels` (x: around, y: up and down).
    void orbit(glm::vec2 pixels);
    // Moves closer (+) or farther (-) by wheel notches.
    void zoom(float notches);
    // Free <-> follow; the free camera starts where the follow camera was.
    void toggle();

    void lateUpdate() override;

private:
    EditorCameraPose& pose() const;
    void readKeys(float dt);
};

}  // namespace game::editor
