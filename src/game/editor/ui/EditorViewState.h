// EditorViewState: what the editor scene shows of the session's course (selection, camera), kept
// across a test drive so the editor comes back as the player left it.
#pragma once

#include "engine/core/Engine.h"

#include <glm/glm.hpp>

#include <string>

namespace game::editor {

// The editor's camera: an orbit around `target` (free), or one that rides along the path to the
// selected piece (follow).
struct EditorCameraPose {
    glm::vec3 target{0.0f, 30.0f, -60.0f};
    float yaw = 200.0f;       // degrees, compass-like: where the camera looks from the target
    float pitch = 35.0f;      // degrees above the horizon the camera looks down from
    float distance = 120.0f;  // m from the target
    bool follow = true;
};

class EditorViewState : public engine::EngineSystem {
public:
    explicit EditorViewState(engine::Engine& /*engine*/) {}

    int selectedPiece = 0;
    int selectedItem = -1;          // the last item placed, which the item sliders move (-1: none)
    int focusedParam = 0;           // the parameter row [ and ] change (index into kPieceParamRanges)
    bool replace = false;           // a palette piece replaces the selected one instead of following it
    EditorCameraPose camera;
    std::string message;            // the message line, as it was when the editor was left
    bool messageIsRefusal = false;
    int failedPiece = -1;           // where the last proof failed, until the next edit
    std::string failReason;
    bool proofWatched = false;      // a proof was started here and its outcome is not shown yet
    bool testDriving = false;       // the gameplay scene drives the draft; its exits lead back here
    bool keep = false;              // the next editor scene takes this state instead of starting afresh

    // A fresh view for a course just opened.
    void reset();
};

}  // namespace game::editor
