// TestDrive: drives the editor session's draft in the gameplay scene, and brings the player back to
// the editor (Escape, or the finish and fail panels' menu button) with the same draft and view.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <string>

namespace game::editor {

// Starts the draft in the gameplay scene with car 1: from its start, or with `fromPiece` >= 0 from
// that piece's start, facing along the path. False with `error` (nothing started) when the draft
// has problems or the car cannot start there.
bool startTestDrive(engine::Engine& engine, int fromPiece, std::string& error);

// Where the run's way back to the menu leads: the editor while a test drive runs, else the menu.
int sceneAfterRun(engine::Engine& engine);

// Loads the editor scene with the view state kept (after a test drive).
void returnToEditor(engine::Engine& engine);

// The file a test drive plays (the draft as written, with its start moved when it starts later).
std::filesystem::path testDriveScratch();

// Escape or the pad's back during a test drive goes straight back to the editor.
class TestDriveExit : public engine::EngineSystem {
public:
    explicit TestDriveExit(engine::Engine& /*engine*/) {}
    void beginFrame(engine::Engine& engine) override;
};

}  // namespace game::editor
