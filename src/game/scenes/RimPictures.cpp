#include "game/scenes/RimPictures.h"

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPicture.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CarModels.h"
#include "game/scenes/UiKit.h"

namespace game::ui {
namespace {

constexpr float kSide = 54.0f;       // px of the picture on the button
constexpr int kPixels = 96;          // the picture's own size, sharp on a large window
constexpr float kCaptionShift = 26.0f;

}  // namespace

void addRimPicture(engine::Scene& s, engine::Object& button, int style) {
    engine::PictureView face;
    face.forward = {-1.0f, 0.0f, 0.0f};  // a rim's face looks along +X
    face.towardLight = {0.8f, 0.5f, 0.35f};
    face.tint = {0.86f, 0.88f, 0.92f, 1.0f};  // bare metal, whatever the rim paint
    face.margin = 0.03f;
    const float width = button.get<engine::RectTransform>()->size.x;
    engine::Object& picture = widget(s, "Picture", &button, {-0.5f * width + 8.0f + 0.5f * kSide, 0.0f}, {kSide, kSide});
    fill(picture, glm::vec4(1.0f), engine::Image::Shape::Rectangle).picture =
        engine::pictureOf(*rimModel(style, 0.36f, 0.24f), kPixels, face);
    if (engine::Object* caption = button.findChild("Label")) {
        caption->transform().setLocalPosition(caption->transform().localPosition() + glm::vec3(kCaptionShift, 0.0f, 0.0f));
    }
}

}  // namespace game::ui
