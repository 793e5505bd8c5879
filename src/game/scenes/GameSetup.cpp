/*
 * Sets the game up inside the engine at start-up. installGame first makes systems that have to
 * exist from the first frame, applies the stored key bindings and steering, registers the four
 * scenes by build index, and fills the course decorators before it registers any courses. It ends
 * with the automation hooks, where registerValues publishes game state as named JSON values. Those
 * values are read when asked for, from static members or from the engine, and no copy is kept
 * here.
 */
#include "game/scenes/GameSetup.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "game/content/StandardClips.h"
#include "game/editor/EditorAutomation.h"
#include "game/editor/ui/TestDrive.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/PlayerScript.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/level/LevelAutomation.h"
#include "game/controls/ControlsAutomation.h"
#include "game/controls/buttonIndex.h"
#include "game/controls/buttonset.h"
#include "game/garage/GarageAutomation.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuAutomation.h"
#include "game/replay/ReplayViewerAutomation.h"
#include "game/scenes/CourseHooks.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameplayItems.h"
#include "game/scenes/SceneBuilders.h"
#include "game/settings/KeyBindingSettings.h"
#include "game/settings/SteeringSensitivity.h"
#include "game/flow/FrameRateCounter.h"
#include "vehicle/DrivingState.h"

namespace game {
namespace {

// Each lambda reads its source at the moment of the call, so a registered name keeps giving the
// current state. The names are plain strings, separate from the members they read: renaming a
// member in code leaves the name that automation uses as it was.
void registerValues(engine::Automation& a) {
    using Json = nlohmann::json;
    a.addValue("levelNo", [](engine::Engine&) { return Json(MainMenu::levelNo); });
    a.addValue("carNumber", [](engine::Engine&) { return Json(MainMenu::carNumber); });
    a.addValue("camView", [](engine::Engine&) { return Json(PlayerScript::camView); });
    a.addValue("isCheck", [](engine::Engine&) { return Json(GamePlay::isCheck); });
    a.addValue("isCheckpoint", [](engine::Engine&) { return Json(CheckpointController::isCheckpoint); });
    a.addValue("saveView", [](engine::Engine&) { return Json(CheckpointController::saveView); });
    a.addValue("Pos", [](engine::Engine&) {
        const auto& p = CheckpointController::Pos;
        return Json::array({p.x, p.y, p.z});
    });
    // The parts go out as x, y, z, w; a reader that expects w first has to reorder them.
    a.addValue("Rot", [](engine::Engine&) {
        const auto& r = CheckpointController::Rot;
        return Json::array({r.x, r.y, r.z, r.w});
    });
    a.addValue("timeRemaining", [](engine::Engine&) { return Json(TimerSeconds::timeRemaining); });
    a.addValue("timerIsRunning", [](engine::Engine&) { return Json(TimerSeconds::timerIsRunning); });
    a.addValue("health", [](engine::Engine&) { return Json(healthbar::health); });
    a.addValue("noZ", [](engine::Engine&) { return Json(healthbar::noZ); });
    a.addValue("move", [](engine::Engine&) { return Json(buttonset::move); });
    a.addValue("i", [](engine::Engine&) { return Json(buttonIndex::i); });
    a.addValue("RewardedAd", [](engine::Engine&) { return Json(MainMenu::RewardedAd); });
    a.addValue("RewardedAdfail", [](engine::Engine&) { return Json(MainMenu::RewardedAdfail); });
    a.addValue("timeScale", [](engine::Engine& e) { return Json(e.time().timeScale()); });
    a.addValue("audioPaused", [](engine::Engine& e) { return Json(e.system<engine::AudioMixer>().paused()); });
    // Sent as the enumerator's number, so changing the order of the control modes changes what a
    // script reads.
    a.addValue("controlMode",
               [](engine::Engine& e) { return Json(static_cast<int>(e.system<vehicle::DrivingState>().controlMode())); });
}

}  // namespace

void installGame(engine::Engine& engine, CourseRegistration courses) {
    // Made now so that pointers and sounds work from the first frame on.
    engine.system<engine::EventSystem>();
    engine.system<engine::FocusNavigator>();  // after the pointers, so a click and a key agree
    addStandardClips(engine.system<engine::AudioMixer>());
    engine.system<vehicle::DrivingState>();
    applyStoredKeyBindings(engine);
    applyStoredSteering(engine);
    engine.system<FrameRateOverlay>();

    engine.scenes().registerScene(kBootScene, "Boot", buildBootScene);
    engine.scenes().registerScene(kMenuScene, "MainMenu", buildMenuScene);
    engine.scenes().registerScene(kGameplayScene, "Gameplay", buildGameplayScene);
    engine.scenes().registerScene(kEditorScene, "Editor", buildEditorScene);
    // As with the overlay above, the returned reference is dropped: asking for the system is what
    // makes it exist.
    engine.system<editor::TestDriveExit>();
    // Filled here, on the main thread, before any course is built (gameplay scenes load off it).
    gameplay::registerCourseDecorators(engine.system<CourseDecorators>());
    // With ByCaller this function registers no course, and the caller has to run registerCourses
    // before a scene is loaded. The decorators are filled by the time this function returns,
    // whichever way is chosen.
    if (courses == CourseRegistration::Now) {
        registerCourses(engine);
    }

    registerValues(engine.automation());
    registerMenuAutomation(engine.automation());
    // Takes the whole engine, unlike its neighbours here, which are given just the automation.
    installGarage(engine);
    registerControlsAutomation(engine.automation());
    editor::registerEditorAutomation(engine.automation());
    registerLevelAutomation(engine.automation());
    registerReplayViewerAutomation(engine.automation());
}

}  // namespace game
