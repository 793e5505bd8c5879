// EditorSession: the one course being edited in this game: its draft, its file and its proof,
// shared by the editor scene and the console's `course` commands.
#pragma once

#include "engine/core/Engine.h"
#include "game/editor/CourseDraft.h"
#include "game/editor/CourseProof.h"

#include <filesystem>
#include <optional>
#include <string>

namespace game::editor {

class EditorSession : public engine::EngineSystem {
public:
    explicit EditorSession(engine::Engine& /*engine*/) {}
    // Stops a running proof and removes the file it drove.
    ~EditorSession() override;

    std::optional<CourseDraft> draft;  // none until a course is made or loaded
    std::filesystem::path file;        // where the draft was loaded from or last saved; empty before
    CourseProof proof;
    ProofDriver proofDriver;           // set by the program; without it a proof cannot start

    // The file a save without a name writes: the draft's own file, else one named after its
    // title in the custom course folder.
    std::filesystem::path saveTarget() const;
    // Whether the draft is what its file holds (a course is played from its file).
    bool saved() const;
    // The temporary file a proof drives.
    static std::filesystem::path proofScratch();
};

}  // namespace game::editor
