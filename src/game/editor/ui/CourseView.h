// CourseView: the editor's 3D course, built by the gameplay scene's own course builder from the
// draft after every change, with the selected piece tinted gold and a faulty piece red.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/course/CourseDesc.h"
#include "game/course/CoursePath.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace game {
class CourseAssets;
}

namespace game::editor {

class CourseView : public engine::Component {
public:
    // Builds the course anew (its road, barriers, pillars, sea and items, without their gameplay);
    // keeps the old one when `course` is empty.
    void show(const std::optional<CourseDesc>& course);
    // Tints piece `selected` (-1: none) and marks piece `faulty` (-1: none).
    void mark(int selected, int faulty);

    // The path of the course shown (empty before the first show).
    const CoursePath* path() const;
    // Where the camera looks for piece `piece`: the middle of its span, and the heading there.
    std::optional<std::pair<glm::vec3, float>> pieceCenter(int piece) const;

    void awake() override;

private:
    engine::Object& overlay(engine::Object* old, const char* name, int piece,
                            const std::shared_ptr<engine::Material>& look);

    std::shared_ptr<const CourseAssets> assets_;
    engine::Handle<engine::Object> course_;
    engine::Handle<engine::Object> selection_;
    engine::Handle<engine::Object> fault_;
    std::shared_ptr<engine::Material> selectionLook_;
    std::shared_ptr<engine::Material> faultLook_;
};

}  // namespace game::editor
