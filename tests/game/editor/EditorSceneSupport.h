// EditorSceneSupport: the real editor scene, headless, on an in-memory profile, driven by keys.
#pragma once

#include "game/menu/MenuTestSupport.h"

#include "engine/ui/Slider.h"
#include "game/course/CoursePath.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ui/EditorViewState.h"
#include "game/level/GamePlay.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/SceneBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace editortest {

// A straight, a 60 m left curve and a straight, with the start and the finish.
inline game::editor::CourseDraft threePieces() {
    using namespace game;
    editor::CourseDraft d("Test loop");
    EXPECT_TRUE(d.setPieceParam(0, editor::PieceParam::Length, 60.0f));
    EXPECT_TRUE(d.insertPiece(1, editor::defaultPiece(PieceType::Curve, d.content().course)));
    EXPECT_TRUE(d.insertPiece(2, editor::defaultPiece(PieceType::Straight, d.content().course)));
    const CoursePath path(*d.preview());
    EXPECT_TRUE(d.moveItem(1, path.length() - 10.0f, 0.0f));  // the finish, near the end
    EXPECT_TRUE(d.problems().empty());
    return d;
}

// The menu's world (in-memory profile, installed game) with the real gameplay scene back in place
// of the menu tests' stand-in, for test drives.
struct EditorWorld : menutest::MenuWorld {
    EditorWorld() {
        game::MainMenu::carNumber = 1;
        game::GamePlay::isCheck = false;
        engine.scenes().registerScene(game::kGameplayScene, "Gameplay", game::buildGameplayScene);
    }

    game::editor::EditorSession& session() { return engine.system<game::editor::EditorSession>(); }
    game::editor::EditorViewState& view() { return engine.system<game::editor::EditorViewState>(); }
    game::editor::CourseDraft& draft() { return *session().draft; }

    // Opens the editor scene on `draft` and runs its first frame.
    void open(game::editor::CourseDraft d) {
        session().draft = std::move(d);
        session().file.clear();
        view().reset();
        engine.scenes().loadSceneNow(game::kEditorScene);
        host.runFrames(1);
    }
    std::string message() { return text("Editor/Message/Text"); }
    engine::Slider& param(const std::string& caption) {
        return *at("Editor/Piece/Params/" + caption + "/Slider").get<engine::Slider>();
    }
    // A tap of `key` with `held` keys down around it (modifiers), one frame down and one up.
    void key(const char* name, std::initializer_list<const char*> held = {}) {
        for (const char* h : held) engine.input().setKey(h, true);
        engine.input().setKey(name, true);
        host.runFrames(1);
        engine.input().setKey(name, false);
        for (const char* h : held) engine.input().setKey(h, false);
        host.runFrames(1);
    }
    // Runs frames until the scene with `index` is active (at most `seconds` of game time).
    bool reach(int index, double seconds = 10.0) {
        for (long f = 0; f < static_cast<long>(seconds * 60.0); ++f) {
            if (engine.activeScene() != nullptr && engine.activeScene()->buildIndex() == index) {
                return true;
            }
            host.runFrames(1);
        }
        return engine.activeScene() != nullptr && engine.activeScene()->buildIndex() == index;
    }
};

}  // namespace editortest
