#include "game/scenes/Ship.h"

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/TrackMeshes.h"
#include "game/course/CourseTrack.h"

#include <algorithm>
#include <memory>

namespace game {

engine::Object* buildShip(engine::Scene& scene, engine::Object* parent) {
    float length = 46.0f;
    glm::vec3 position(0.0f);
    glm::quat rotation(1, 0, 0, 0);
    // Found among all objects: a restart builds the ship in the same set-up as the course.
    const CourseTrack* track = nullptr;
    for (engine::Object* o : scene.allObjects()) {
        if (!o->destroyRequested() && (track = o->get<CourseTrack>()) != nullptr) {
            break;
        }
    }
    if (track != nullptr) {
        const CourseDesc& course = track->course();
        const CoursePath& path = track->path();
        Placement place;
        if (course.ship.given) {
            place = course.ship.place;
            length = course.ship.length;
        } else {
            place.at = std::min(track->startDistance() + 90.0f, path.length());
            place.offset = -(path.at(place.at).width * 0.5f + 45.0f);
        }
        if (place.absolute) {
            position = place.position;
            rotation = headingRotation(place.heading);
        } else {
            const CenterSample s = path.at(place.at);
            const glm::vec3 side = glm::normalize(glm::vec3(s.right.x, 0.0f, s.right.z));
            position = s.position + side * place.offset;
            position.y = course.ground;
            rotation = headingRotation(s.heading + place.heading);
        }
    }

    engine::Object& ship = scene.createObject("Ship", parent);
    ship.transform().setPosition(position);
    ship.transform().setRotation(rotation);
    // The hull rides the swell inside the placed root, so the clip needs no world pose.
    engine::Object& hullObject = scene.createObject("Hull", &ship);
    auto hull = std::make_shared<engine::Material>(glm::vec4(1.0f), "ship");
    hull->gloss = 0.3f;
    hullObject.add<engine::MeshRenderer>(shipMesh(length), hull);
    // A solid hull and deck, so a course may jump a car onto it.
    const float s = length / 40.0f;
    hullObject.add<engine::BoxCollider>(glm::vec3(length * 0.2f, 5.8f * s, length * 0.95f),
                                        glm::vec3(0.0f, 0.4f * s, 0.0f));

    // A slow roll and heave, small enough for a car on deck.
    engine::AnimationClip swell("swell", true);
    swell.position("", {{0.0f, {0, 0, 0}}, {2.5f, {0.0f, 0.15f, 0.0f}}, {5.0f, {0, 0, 0}}});
    swell.rotation("", {{0.0f, {0, 0, -0.8f}}, {2.5f, {0, 0, 0.8f}}, {5.0f, {0, 0, -0.8f}}});
    auto& anim = hullObject.add<engine::Animation>();
    anim.addClip(std::move(swell));
    anim.playOnEnable = "swell";
    return &ship;
}

}  // namespace game
