#include "game/editor/ui/EditorCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/course/CoursePath.h"
#include "game/editor/ui/CourseView.h"
#include "game/editor/ui/EditorViewState.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game::editor {
namespace {

constexpr float kPanSpeed = 0.8f;         // of the distance per second
constexpr float kTurnPerPixel = 0.25f;    // degrees
constexpr float kTurnPerSecond = 90.0f;   // degrees, a full stick
constexpr float kZoomPerNotch = 0.88f;    // distance factor
constexpr float kFollowRate = 4.0f;       // 1/s: how fast the follow camera closes in
constexpr float kFollowDistance = 80.0f;  // m
constexpr float kFollowPitch = 45.0f;     // degrees: high enough to see a piece whole

float stick(const engine::Input& in, const char* axis) {
    const float v = in.axis(axis);
    return std::abs(v) < 0.15f ? 0.0f : v;
}

}  // namespace

EditorCameraPose& EditorCamera::pose() const { return engine().system<EditorViewState>().camera; }

void EditorCamera::orbit(glm::vec2 pixels) {
    EditorCameraPose& p = pose();
    p.follow = false;
    p.yaw += pixels.x * kTurnPerPixel;
    p.pitch = std::clamp(p.pitch - pixels.y * kTurnPerPixel, 5.0f, 85.0f);
}

void EditorCamera::zoom(float notches) {
    EditorCameraPose& p = pose();
    p.distance = std::clamp(p.distance * std::pow(kZoomPerNotch, notches), 10.0f, 800.0f);
}

void EditorCamera::toggle() { pose().follow = !pose().follow; }

void EditorCamera::readKeys(float dt) {
    const engine::Input& in = engine().input();
    EditorCameraPose& p = pose();
    glm::vec2 move{0.0f};  // x right, y forward
    if (in.keyHeld("W")) move.y += 1.0f;
    if (in.keyHeld("S")) move.y -= 1.0f;
    if (in.keyHeld("A")) move.x -= 1.0f;
    if (in.keyHeld("D")) move.x += 1.0f;
    const glm::vec2 turn{stick(in, "rightx"), stick(in, "righty")};
    float rise = 0.0f;
    if (in.keyHeld("E")) rise += 1.0f;
    if (in.keyHeld("Q")) rise -= 1.0f;
    if (move != glm::vec2(0.0f) || rise != 0.0f) {
        // Panning looks away from the camera, along the ground.
        p.follow = false;
        const glm::vec3 ahead = -headingDirection(p.yaw);
        const glm::vec3 right = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
        const float speed = kPanSpeed * p.distance * dt;
        p.target += (ahead * move.y + right * move.x) * speed + glm::vec3(0, rise * speed, 0);
    }
    if (turn != glm::vec2(0.0f)) {
        p.follow = false;
        p.yaw += turn.x * kTurnPerSecond * dt;
        p.pitch = std::clamp(p.pitch + turn.y * kTurnPerSecond * dt, 5.0f, 85.0f);
    }
    if (in.wheel() != 0.0f) {
        zoom(in.wheel());
    }
    const float triggers = in.axis("triggerright") - in.axis("triggerleft");
    if (std::abs(triggers) > 0.1f) {
        zoom(triggers * 3.0f * dt);
    }
}

void EditorCamera::lateUpdate() {
    const float dt = std::min(time().unscaledDeltaTime(), 0.1f);
    readKeys(dt);
    EditorCameraPose& p = pose();
    if (p.follow && view != nullptr) {
        if (auto center = view->pieceCenter(engine().system<EditorViewState>().selectedPiece)) {
            // From behind the piece and above it, easing in so a change of piece reads as a move.
            const float k = 1.0f - std::exp(-kFollowRate * dt);
            p.target += (center->first - p.target) * k;
            float turn = std::fmod(center->second + 180.0f - p.yaw + 540.0f, 360.0f) - 180.0f;
            p.yaw += turn * k;
            p.distance += (kFollowDistance - p.distance) * k;
            p.pitch += (kFollowPitch - p.pitch) * k;
        }
    }
    // The camera stands `distance` m from the target, back along the yaw and up by the pitch.
    const float pitch = glm::radians(p.pitch);
    const glm::vec3 back = headingDirection(p.yaw);
    const glm::vec3 eye = p.target + (back * std::cos(pitch) + glm::vec3(0, std::sin(pitch), 0)) * p.distance;
    object().transform().setPosition(eye);
    object().transform().setRotation(glm::quatLookAt(glm::normalize(p.target - eye), glm::vec3(0, 1, 0)));
}

}  // namespace game::editor
