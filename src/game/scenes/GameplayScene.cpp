// The gameplay scene (build index 2): one scene for every level. The level's intro and course come
// from resources when the run starts; everything else is built here and wired to the run's
// components. docs/gameplay.md lists the paths of what the player touches.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/controls/buttonsetGamePlay.h"
#include "game/level/CameraChange.h"
#include "game/level/CarSelection.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelSeletion.h"
#include "game/level/PlayerScript.h"
#include "game/level/TimerSeconds.h"
#include "game/level/TractorPoint.h"
#include "game/level/freezCar.h"
#include "game/level/healthbar.h"
#include "game/level/playerscript1.h"
#include "game/menu/AudioSystemSet.h"
#include "game/menu/LevelLock.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameData.h"
#include "game/scenes/GameplayParts.h"
#include "game/scenes/GameplaySceneData.h"
#include "game/scenes/GameplayShowHook.h"
#include "game/scenes/SceneBuilders.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveButton.h"

#include <algorithm>

namespace game {
namespace {

using engine::Object;

engine::EventTrigger& trigger(Object* o) {
    if (auto* t = o->get<engine::EventTrigger>()) {
        return *t;
    }
    return o->add<engine::EventTrigger>();
}

void onClick(engine::Button* b, std::function<void()> fn) { b->onClick.push_back(std::move(fn)); }

std::vector<engine::AudioClipRef> voices(engine::Scene& s, const char* word) {
    std::vector<engine::AudioClipRef> clips;
    for (int variant = 0; variant < 3; ++variant) {
        clips.push_back(gameplay::clip(s, std::string(word) + "_" + std::to_string(variant)));
    }
    return clips;
}

}  // namespace

void buildGameplayScene(engine::Scene& scene) {
    using namespace gameplay;
    const LevelSettings& levels = levelSettings();
    const GameplaySceneData data = readGameplaySceneData(gameSection("level"));
    // The scene is built for the car chosen in the menu; an unset choice drives car 1.
    const int selected = std::clamp(MainMenu::carNumber, 1, kCars);

    Object& runObject = scene.createObject("Run");
    auto& click = runObject.add<engine::AudioSource>();
    click.clip = clip(scene, "click");
    click.category = engine::AudioCategory::Interface;
    click.ignorePause = true;  // the pause panel holds every other sound; its own buttons still click
    Object& musicObject = scene.createObject("Music");
    auto& music = musicObject.add<engine::AudioSource>();
    music.clip = clip(scene, "music");
    music.category = engine::AudioCategory::Music;
    music.loop = true;
    music.volume = 0.45f;
    music.playOnEnable = true;

    DrivingCanvas canvas = buildDrivingCanvas(scene);
    canvas.root->add<buttonsetGamePlay>().btn = canvas.buttons;  // the player's layout from the editor, at each showing
    CarSet cars = buildCars(scene, canvas.controls);
    Cameras cams = buildCameras(scene, *cars.holder, levels.CamViewsString);
    vehicle::CarController* selectedController = cars.controllers[static_cast<std::size_t>(selected - 1)];
    for (vehicle::CarCamera* extra : cams.extraCameras) {
        extra->setTarget(selectedController);
    }
    cams.cinematicRig->setTarget(selectedController);
    cams.followCamera->distance = data.tempDistance;
    cams.followCamera->height = data.tempHeight;
    Hud hud = buildHud(scene);
    const std::array<Object*, 4> counting = buildCountdown(scene);
    Panels panels = buildPanels(scene, GamePlay::kCheckpointPrice, GamePlay::kLevelReward);
    panels.unlock->add<LevelLock>();

    // Set-up order: the level content, the clock and the car selection come before the run
    // controller, which destroys the intro they made and restarts the clock they stopped.
    auto& level = scene.createObject("Level").add<LevelSeletion>();
    level.Levels = levels.Levels;
    level.StartScenes = levels.StartScenes;
    level._levelNo = hud.levelNo;

    auto& timer = hud.clock->object().add<TimerSeconds>();
    timer.timeText = hud.clock;
    timer.leveltime = levels.leveltime;
    timer.timeOut = hud.timeOut;

    auto& selection = cars.holder->add<CarSelection>();
    selection.myCam = cams.followCamera;
    selection.cars = cars.cars;
    selection.Car1 = cars.car1Body;
    selection.car1Tex = cars.car1Paints;

    auto& distance = cams.follow->add<playerscript1>();
    distance.myCam = cams.followCamera;
    distance.myDistance = data.myDistance;
    distance.myHeight = data.myHeight;
    distance.tempDistance = data.tempDistance;
    distance.tempHeight = data.tempHeight;

    auto& cameraChange = hud.camera->object().add<CameraChange>();
    cameraChange.cam1 = cams.extra[0];
    cameraChange.cam2 = cams.extra[1];
    cameraChange.cam3 = cams.extra[2];
    cameraChange.mainCam = cams.follow;

    auto& meter = hud.nitroMeter->add<healthbar>();
    meter.NosBtnz = canvas.nosBtnz;
    meter.RaceButton = canvas.raceButton;
    meter.speedeffects = cars.speedEffects;

    scene.createObject("Tractor").add<TractorPoint>();

    auto& run = runObject.add<GamePlay>();
    run.pausePanel = panels.pause;
    run.levelFailPanel = panels.fail;
    run.levelCompletePanel = panels.complete;
    run.loading = panels.loading;
    run.CarCam = cams.follow;
    run.CarCanvas = canvas.root;
    run.myMsg = panels.noCoins;
    run.msg2 = panels.noCheckpoint;
    run.Counting = counting;
    run.Lights = cars.lights;
    run.skipbutton = hud.skip;
    run.StartCamera = cams.start;
    run.time0msg = panels.noTime;
    run.checkpointPanel = panels.checkpoint;
    run.Count3 = voices(scene, "three");
    run.Count2 = voices(scene, "two");
    run.Count1 = voices(scene, "one");
    run.CountGo = voices(scene, "go");

    auto& volumes = runObject.add<AudioSystemSet>();
    volumes.MusicClip = &music;
    volumes.UISoundClip = &click;

    for (std::size_t k = 0; k < cars.cars.size(); ++k) {
        Object& car = *cars.cars[k];
        Object& chime = scene.createObject("Sounds", &car);
        auto& coinSound = chime.add<engine::AudioSource>();
        coinSound.clip = clip(scene, "coin");
        auto& checkpointSound = chime.add<engine::AudioSource>();
        checkpointSound.clip = clip(scene, "checkpoint");

        auto& player = car.add<PlayerScript>();
        player.BreakBtn = canvas.brake;
        player.RandomCameraView = cams.cinematic;
        player.dancegirl = cams.dancer;
        player.Coins = hud.coins;
        player.LvlText = hud.levelNo;
        player.mainCam = cams.follow;
        player.noZPanel = hud.noZPanel;
        player.camm = cams.followCamera;
        player.coinSound = &coinSound;
        player.CamViewsString = levels.CamViewsString;
        player.AssignCamviews.assign(levels.AssignCamviews.begin(), levels.AssignCamviews.end());

        auto& checkpoint = car.add<CheckpointController>();
        checkpoint.msg = hud.checkpointMsg;
        checkpoint.checkpointSound = &checkpointSound;

        car.add<freezCar>().car = &car;
    }

    // Buttons and controls.
    onClick(hud.pause, [&run] { run.Pause(); });
    onClick(hud.camera, [&cameraChange] { cameraChange.CamChangeMethod(); });
    onClick(hud.control, [&run] { run.ChangeControl(); });
    onClick(hud.skip->get<engine::Button>(), [&run] { run.skip(); });
    onClick(panels.resume, [&run] { run.Resume(); });
    for (engine::Button* b : {panels.pauseRestart, panels.failRestart, panels.completeRestart}) {
        onClick(b, [&run] { run.Restart(); });
    }
    for (engine::Button* b : {panels.pauseMenu, panels.failMenu, panels.completeMenu}) {
        onClick(b, [&run] { run.Menu(); });
    }
    onClick(panels.completeNext, [&run] { run.Next(); });
    onClick(panels.failCheckpoint, [&run] { run.SetPositionsOfPlayer(); });

    auto& nitro = trigger(canvas.buttons[5]);
    nitro.pointerDown.push_back([&meter](const engine::PointerEvent&) { meter.healthincrease(); });
    nitro.pointerUp.push_back([&meter](const engine::PointerEvent&) { meter.healthDecrease(); });
    trigger(canvas.buttons[7]).pointerClick.push_back([&cameraChange](const engine::PointerEvent&) { cameraChange.CamChangeMethod(); });
    auto& zoom = trigger(canvas.buttons[8]);
    zoom.pointerDown.push_back([&run](const engine::PointerEvent&) { run.CamInputDown(); });
    zoom.pointerUp.push_back([&run](const engine::PointerEvent&) { run.CamInputUp(); });
    vehicle::CarCamera* followCamera = cams.followCamera;
    auto& back = trigger(canvas.buttons[9]);
    back.pointerDown.push_back([followCamera](const engine::PointerEvent&) { followCamera->lookBack = true; });
    back.pointerUp.push_back([followCamera](const engine::PointerEvent&) { followCamera->lookBack = false; });
    Object* beams = cars.cars[static_cast<std::size_t>(selected - 1)]->findChild("Headlights");
    trigger(canvas.buttons[10]).pointerClick.push_back([beams](const engine::PointerEvent&) {
        if (beams != nullptr) {
            beams->setActive(!beams->activeSelf());
        }
    });
    trigger(canvas.buttons[11]).pointerClick.push_back([&run](const engine::PointerEvent&) { run.Pause(); });
    // The engines come alive with the driving controls: at "go", or at once on a checkpoint restart.
    canvas.root->add<gameplay::ShowHook>([&run] { run.StartEngineSound(); });
}

}  // namespace game
