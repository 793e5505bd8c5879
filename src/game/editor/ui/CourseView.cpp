#include "game/editor/ui/CourseView.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/CourseBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace game::editor {
namespace {

constexpr const char* kCourseName = "EditorCourse";
constexpr glm::vec4 kSelectionColor{1.0f, 0.78f, 0.15f, 0.45f};
constexpr glm::vec4 kFaultColor{1.0f, 0.12f, 0.10f, 0.6f};

std::shared_ptr<engine::Material> overlayLook(glm::vec4 color, const char* name) {
    auto m = std::make_shared<engine::Material>(color, name);
    m->unlit = true;
    m->transparent = true;
    m->doubleSided = true;
    m->castsShadows = false;
    return m;
}

// A point `side` m right of the sample and 0.2 m above it: across the road surface, or over a
// gap (whose frame follows the flight) level across the way on.
glm::vec3 across(const CenterSample& s, float side) {
    if (s.road) {
        return s.pointAt(side, 0.2f);
    }
    const glm::vec3 right = glm::normalize(glm::cross(s.forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    return s.position + right * side + glm::vec3(0.0f, 0.2f, 0.0f);
}

float halfWidth(const CenterSample& s) { return 0.5f * std::max(s.width, 6.0f) + 0.5f; }

// A sheet over the road of one piece (over a gap: where the car flies), with a post at each
// corner of its start so that it shows from far away.
std::shared_ptr<engine::Mesh> overlayMesh(const CoursePath& path, int piece, const glm::vec3& origin) {
    engine::MeshBuilder b;
    b.setColor(glm::vec4(1.0f));
    b.pushTransform(glm::translate(glm::mat4(1.0f), -origin));
    const CenterSample* previous = nullptr;
    for (const CenterSample& s : path.samples()) {
        if (s.piece != piece) {
            continue;
        }
        const float half = halfWidth(s);
        if (previous == nullptr) {
            for (float side : {-half, half}) {
                b.box(across(s, side) + glm::vec3(0.0f, 2.3f, 0.0f), glm::vec3(0.6f, 5.0f, 0.6f));
            }
        } else {
            const float h0 = halfWidth(*previous);
            b.quad(across(*previous, -h0), across(*previous, h0), across(s, half), across(s, -half));
        }
        previous = &s;
    }
    return b.build("editor overlay");
}

}  // namespace

void CourseView::awake() {
    selectionLook_ = overlayLook(kSelectionColor, "editor selection");
    faultLook_ = overlayLook(kFaultColor, "editor fault");
}

void CourseView::show(const std::optional<CourseDesc>& course) {
    if (!course) {
        return;
    }
    if (engine::Object* old = course_.get()) {
        old->destroy();
    }
    auto assets = std::make_shared<CourseAssets>(*course, kCourseName, 0);
    engine::Scene& s = scene();
    s.beginBuild();
    engine::Object* root = buildCourse(s, &object(), *assets, nullptr);
    s.endBuild();
    course_ = root != nullptr ? root->handle() : engine::Handle<engine::Object>();
    assets_ = std::move(assets);
}

const CoursePath* CourseView::path() const { return assets_ ? assets_->path().get() : nullptr; }

std::optional<std::pair<glm::vec3, float>> CourseView::pieceCenter(int piece) const {
    const CoursePath* p = path();
    if (p == nullptr || piece < 0 || piece >= static_cast<int>(p->spans().size())) {
        return std::nullopt;
    }
    const PieceSpan& span = p->spans()[static_cast<std::size_t>(piece)];
    const CenterSample s = p->at(0.5f * (span.start + span.end));
    return std::make_pair(s.position, s.heading);
}

engine::Object& CourseView::overlay(engine::Object* old, const char* name, int piece,
                                    const std::shared_ptr<engine::Material>& look) {
    if (old != nullptr) {
        old->destroy();
    }
    // The sheet stands at the piece's middle: see-through surfaces are drawn farthest first by
    // where their objects stand, and at the world's origin it would go before the sea and under it.
    engine::Object& o = scene().createObject(name, &object());
    const glm::vec3 middle = pieceCenter(piece)->first;
    o.transform().setPosition(middle);
    o.add<engine::MeshRenderer>(overlayMesh(*path(), piece, middle), look).castShadows = false;
    return o;
}

void CourseView::mark(int selected, int faulty) {
    const CoursePath* p = path();
    const int pieces = p != nullptr ? static_cast<int>(p->spans().size()) : 0;
    auto place = [&](engine::Handle<engine::Object>& slot, const char* name, int piece,
                     const std::shared_ptr<engine::Material>& look) {
        if (piece < 0 || piece >= pieces) {
            if (engine::Object* old = slot.get()) {
                old->destroy();
            }
            slot = {};
            return;
        }
        slot = overlay(slot.get(), name, piece, look).handle();
    };
    place(selection_, "Selection", selected, selectionLook_);
    place(fault_, "Fault", faulty, faultLook_);
}

}  // namespace game::editor
