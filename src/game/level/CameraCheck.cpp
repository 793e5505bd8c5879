#include "game/level/CameraCheck.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/IntroFlyover.h"
#include "vehicle/CarController.h"

#include <array>
#include <vector>

namespace game {

namespace {

// A world point in the camera's picture: in front of the lens, inside the frame and the far clip.
bool inPicture(const glm::mat4& viewProjection, const glm::vec3& point) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    if (clip.w <= 0.0f) {
        return false;
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return ndc.x >= -1.0f && ndc.x <= 1.0f && ndc.y >= -1.0f && ndc.y <= 1.0f && ndc.z <= 1.0f;
}

// Nothing solid (but the car) between the lens and the point, looked at from either end: a ray
// leaving the lens misses a wall the lens sits inside, the ray coming back meets it.
bool clearLine(engine::PhysicsWorld& world, const vehicle::CarController& car, const glm::vec3& lens,
               const glm::vec3& point) {
    const glm::vec3 d = point - lens;
    const float length = glm::length(d);
    if (length < 1e-3f) {
        return true;
    }
    engine::RaycastFilter filter;
    filter.ignore = car.body();
    return !world.raycast(lens, d, length, filter) && !world.raycast(point, -d, length, filter);
}

// The chassis box's corners, pulled a little inwards, and its center, in world space.
std::vector<glm::vec3> carPoints(const vehicle::CarController& car) {
    glm::vec3 half(0.9f, 0.5f, 2.0f);
    glm::vec3 center(0.0f, 0.6f, 0.0f);
    if (const auto* box = car.object().get<engine::BoxCollider>()) {
        half = 0.5f * box->size();
        center = box->center();
    }
    const engine::Transform& t = car.transform();
    std::vector<glm::vec3> out{t.position() + t.rotation() * center};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y, (k & 4) ? half.z : -half.z);
        out.push_back(t.position() + t.rotation() * (center + 0.8f * corner));
    }
    return out;
}

}  // namespace

CameraShot inspectCameraShot(engine::Scene& scene, float aspect) {
    CameraShot shot;
    const engine::Camera* camera = engine::Camera::pickActive(scene.findComponents<engine::Camera>());
    if (camera == nullptr) {
        return shot;
    }
    shot.camera = camera;
    shot.cameraName = camera->object().path();
    for (const IntroFlyover* fly : scene.findComponents<IntroFlyover>()) {
        shot.intro = shot.intro || fly->camera.get() == &camera->object();
    }
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    if (const CourseTrack* track = scene.findComponent<CourseTrack>()) {
        for (const CenterSample& s : track->path().samples()) {
            shot.courseOnScreen += inPicture(viewProjection, s.position + glm::vec3(0.0f, 0.5f, 0.0f)) ? 1 : 0;
        }
    }
    const vehicle::CarController* car = vehicle::CarController::findPlayer(scene);
    if (car == nullptr) {
        return shot;
    }
    engine::PhysicsWorld& world = scene.system<engine::PhysicsWorld>();
    const glm::vec3 lens = camera->transform().position();
    for (const glm::vec3& p : carPoints(*car)) {
        if (!inPicture(viewProjection, p)) {
            continue;
        }
        shot.carOnScreen = true;
        if (clearLine(world, *car, lens, p)) {
            shot.carInSight = true;
            break;
        }
    }
    return shot;
}

bool shotFlagged(const CameraShot& shot, bool carDriving) {
    if (shot.camera == nullptr) {
        return false;
    }
    if (shot.intro) {
        return shot.courseOnScreen < kIntroCoursePoints;
    }
    return carDriving && !(shot.carOnScreen && shot.carInSight);
}

}  // namespace game
