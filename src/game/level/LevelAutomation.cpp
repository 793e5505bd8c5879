/*
 * Gives the automation console its hold on a level run and can start a run directly.
 * registerLevelAutomation binds names to component methods and to the handlers drive, carState and
 * teleport, then hands on to the bind and trial registrations. Each handler looks up the active
 * scene afresh and answers with JSON or a failure text. A direct start goes through
 * startLevelDirectly, which checks the numbers, to enterGameplay, which stores them in MainMenu's
 * static fields and loads the gameplay scene.
 */
#include "game/level/LevelAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/level/Autopilot.h"
#include "game/level/BindAutomation.h"
#include "game/level/CameraChange.h"
#include "game/level/CarSelection.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/healthbar.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/TrialAutomation.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

constexpr const char* kDriveUsage =
    "drive THROTTLE STEER [BRAKE] | drive auto | drive release | drive [throttle -1..1] [brake 0..1] "
    "[steer -1..1] [handbrake 0|1] [boost 0|1]";

// Writes only the inputs that hold a value: the tests ask whether one is set, not whether it is
// nonzero, so a throttle held at 0 appears as 0 while an unheld one is left out.
Json inputsJson(const vehicle::HeldInputs& held) {
    Json j = Json::object();
    if (held.throttle) {
        j["throttle"] = *held.throttle;
    }
    if (held.brake) {
        j["brake"] = *held.brake;
    }
    if (held.steering) {
        j["steer"] = *held.steering;
    }
    if (held.handbrake) {
        j["handbrake"] = *held.handbrake;
    }
    if (held.boost) {
        j["boost"] = *held.boost;
    }
    return j;
}

// drive release | drive NAME VALUE [NAME VALUE ...], names throttle, brake, steer (numbers) and
// handbrake, boost (0 or 1).
AutomationResult drive(engine::CommandContext& context, const std::vector<std::string>& args) {
    const std::string usage = std::string("usage: ") + kDriveUsage;
    engine::Scene* scene = context.engine().activeScene();
    // Tested ahead of the disengage below, so asking for the autopilot does not first switch it
    // off.
    if (args.size() == 1 && args[0] == "auto") {
        if (scene == nullptr) {
            return AutomationResult::fail("no active scene");
        }
        game::Autopilot::engage(*scene);
        return AutomationResult::ok({{"autopilot", true}});
    }
    // Any other drive command takes the wheel back from the autopilot first.
    if (scene != nullptr) {
        game::Autopilot::disengage(*scene);
    }
    if (args.size() == 1 && args[0] == "release") {
        vehicle::DriveControls::releaseInputs(context.engine());
        return AutomationResult::ok(inputsJson(vehicle::DriveControls::heldInputs(context.engine())));
    }
    vehicle::HeldInputs next;
    // The short form: drive THROTTLE STEER [BRAKE].
    float first = 0.0f;
    // The first word picks the form: `drive 0.5 0` starts with a number and is short, while `drive
    // throttle 0.5` has as many further words but falls through to the pairs.
    if ((args.size() == 2 || args.size() == 3) && engine::Automation::parseFloat(args[0], first)) {
        float steer = 0.0f;
        float brake = 0.0f;
        if (!engine::Automation::parseFloat(args[1], steer) ||
            (args.size() == 3 && !engine::Automation::parseFloat(args[2], brake)) || first < -1.0f || first > 1.0f ||
            steer < -1.0f || steer > 1.0f || brake < 0.0f || brake > 1.0f) {
            return AutomationResult::fail(usage);
        }
        next.throttle = first;
        next.steering = steer;
        // With no third word brake is still 0, so the short form sets it to 0 rather than leaving
        // it empty; handbrake and boost do stay empty.
        next.brake = brake;
        vehicle::DriveControls::holdInputs(context.engine(), next);
        // The reply is read back from DriveControls rather than echoed from the words given.
        return AutomationResult::ok(inputsJson(vehicle::DriveControls::heldInputs(context.engine())));
    }
    // Pairs need an even, nonzero count. `drive 1 0 0 1` gets past this test as well, but its
    // first name, `1`, matches nothing in the loop and ends in the usage text.
    if (args.empty() || args.size() % 2 != 0) {
        return AutomationResult::fail(usage);
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        float v = 0.0f;
        if (!engine::Automation::parseFloat(args[i + 1], v)) {
            return AutomationResult::fail(usage);
        }
        // Name and range are tested together, so a known name with a bad value, such as `brake 2`,
        // runs on to the last else and fails like an unknown one. A name given twice keeps its
        // later value.
        if (name == "throttle" && v >= -1.0f && v <= 1.0f) {
            next.throttle = v;
        } else if (name == "brake" && v >= 0.0f && v <= 1.0f) {
            next.brake = v;
        } else if (name == "steer" && v >= -1.0f && v <= 1.0f) {
            next.steering = v;
        } else if (name == "handbrake" && (v == 0.0f || v == 1.0f)) {
            next.handbrake = v == 1.0f;
        } else if (name == "boost" && (v == 0.0f || v == 1.0f)) {
            next.boost = v == 1.0f;
        } else {
            return AutomationResult::fail(usage);
        }
    }
    // Reached only once every pair has passed: a bad one returns from the loop before anything is
    // handed to DriveControls, so half a command is not applied.
    vehicle::DriveControls::holdInputs(context.engine(), next);
    return AutomationResult::ok(inputsJson(vehicle::DriveControls::heldInputs(context.engine())));
}

Json vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

AutomationResult carState(engine::CommandContext& context, const std::vector<std::string>&) {
    engine::Scene* scene = context.engine().activeScene();
    vehicle::CarController* car = scene != nullptr ? vehicle::CarController::findPlayer(*scene) : nullptr;
    if (car == nullptr) {
        return AutomationResult::fail("no player car in the active scene");
    }
    const vehicle::CarState s = car->state();
    return AutomationResult::ok({{"name", car->object().name()},
                                 {"position", vec(s.position)},
                                 {"speed", s.speed},
                                 {"grounded", s.grounded}});
}

// teleport PATH: the player's car at the object's position and rotation, at rest.
AutomationResult teleport(engine::CommandContext& context, const std::vector<std::string>& args) {
    engine::Scene* scene = context.engine().activeScene();
    vehicle::CarController* car = scene != nullptr ? vehicle::CarController::findPlayer(*scene) : nullptr;
    // A null scene also leaves car null, so this one test covers both and scene can be used below.
    if (car == nullptr) {
        return AutomationResult::fail("no player car in the active scene");
    }
    engine::Object* target = scene->findPath(args[0]);
    if (target == nullptr) {
        return AutomationResult::fail("no object at '" + args[0] + "'");
    }
    car->teleport(target->transform().position(), target->transform().rotation());
    // Reports where the car now is, read from its own transform, not the target's position.
    return AutomationResult::ok({{"position", vec(car->transform().position())}});
}

}  // namespace

void registerLevelAutomation(engine::Automation& a) {
    a.addOperation<GamePlay>("GamePlay", "skip", &GamePlay::skip);
    a.addOperation<GamePlay>("GamePlay", "StartEngineSound", &GamePlay::StartEngineSound);
    a.addOperation<GamePlay>("GamePlay", "Pause", &GamePlay::Pause);
    a.addOperation<GamePlay>("GamePlay", "Resume", &GamePlay::Resume);
    a.addOperation<GamePlay>("GamePlay", "TogglePause", &GamePlay::TogglePause);
    a.addOperation<GamePlay>("GamePlay", "Restart", &GamePlay::Restart);
    a.addOperation<GamePlay>("GamePlay", "Menu", &GamePlay::Menu);
    a.addOperation<GamePlay>("GamePlay", "Next", &GamePlay::Next);
    a.addOperation<GamePlay>("GamePlay", "QuickRetry", &GamePlay::QuickRetry);
    a.addOperation<GamePlay>("GamePlay", "LevelFail", &GamePlay::LevelFail);
    a.addOperation<GamePlay>("GamePlay", "LevelComplete", &GamePlay::LevelComplete);
    a.addOperation<GamePlay>("GamePlay", "CamInputDown", &GamePlay::CamInputDown);
    a.addOperation<GamePlay>("GamePlay", "CamInputUp", &GamePlay::CamInputUp);
    a.addOperation<GamePlay>("GamePlay", "ChangeControl", &GamePlay::ChangeControl);
    a.addOperation<GamePlay>("GamePlay", "SetPositionsOfPlayer", &GamePlay::SetPositionsOfPlayer);
    a.addOperation<CarSelection>("CarSelection", "CarSelect", &CarSelection::CarSelect);
    a.addOperation<CheckpointController>("CheckpointController", "SetPositions", &CheckpointController::SetPositions);
    a.addOperation<healthbar>("healthbar", "healthincrease", &healthbar::healthincrease);
    a.addOperation<healthbar>("healthbar", "healthDecrease", &healthbar::healthDecrease);
    a.addOperation<CameraChange>("CameraChange", "CamChangeMethod", &CameraChange::CamChangeMethod);

    // drive checks its own words: even a malformed one takes the wheel back from the autopilot.
    if (a.command("drive") == nullptr) {
        a.addCommand("drive", kDriveUsage, drive);
    }
    // As with drive, a command already registered under this name is kept and not added again.
    if (a.command("car") == nullptr) {
        a.addCommand("car", "car", carState);
    }
    if (a.command("teleport") == nullptr) {
        // The handler reads args[0] without looking at the size, so it relies on the argument
        // counts given here.
        a.addCommand("teleport", "teleport PATH", 1, 1, teleport);
    }
    registerBindAutomation(a);
    trial::registerTrialAutomation(a);
}

bool startLevelDirectly(engine::Engine& engine, int level, int car) {
    // Level 0, the custom course, is refused here too; it has to go through enterGameplay, which
    // checks nothing.
    if (level < 1 || level > 10 || car < 1 || car > 10) {
        engine::Log::error("level", "cannot start level {} with car {}: both must be 1 to 10", level, car);
        return false;
    }
    enterGameplay(engine, level, car);
    return true;
}

void enterGameplay(engine::Engine& engine, int level, int car) {
    // Both numbers are stored before the load because the new scene's components read them as they
    // start: LevelSeletion::start, for one, picks the intro and course by levelNo.
    MainMenu::levelNo = level;
    MainMenu::carNumber = car;
    if (engine.activeScene() == nullptr) {
        engine.scenes().loadSceneNow(kGameplayScene);
    } else {
        engine.scenes().loadScene(kGameplayScene);
    }
}

}  // namespace game
