// The gameplay scene (build index 2): one scene for every level. The level's intro and course come
// from resources when the run starts; everything else is built here and wired to the run's
// components. docs/gameplay.md lists the paths of what the player touches.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/level/CameraChange.h"
#include "game/level/CarSelection.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelSeletion.h"
#include "game/level/PlayerScript.h"
#include "game/level/QuickRetry.h"
#include "game/level/TimerSeconds.h"
#include "game/level/TractorPoint.h"
#include "game/level/freezCar.h"
#include "game/level/healthbar.h"
#include "game/level/playerscript1.h"
#include "game/menu/AudioSystemSet.h"
#include "game/menu/LevelLock.h"
#include "game/menu/MainMenu.h"
#include "game/replay/RunRecorder.h"
#include "game/scenes/Courses.h"
#include "game/settings/GameSettings.h"
#include "game/trial/ResultsPanel.h"
#include "game/trial/TrialRun.h"
#include "game/scenes/GameplayAudio.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/GameplayCanvas.h"
#include "game/scenes/GameplayCars.h"
#include "game/scenes/GameplayGhost.h"
#include "game/scenes/GameplayHud.h"
#include "game/scenes/GameplayItems.h"
#include "game/scenes/GameplayPanels.h"
#include "game/scenes/GameplaySceneData.h"
#include "game/scenes/GameplayShowHook.h"
#include "game/scenes/ReplayViewerUi.h"
#include "game/scenes/SceneBuilders.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveButton.h"
#include "vehicle/DriveControls.h"

#include <algorithm>

namespace game {
namespace {

using engine::Object;

// Hands back the trigger the object already has and adds one only when there is none. The nitro
// control gets its trigger in buildDrivingCanvas, so its handlers join that one instead of a
// second.
engine::EventTrigger& trigger(Object* o) {
    if (auto* t = o->get<engine::EventTrigger>()) {
        return *t;
    }
    return o->add<engine::EventTrigger>();
}

void onClick(engine::Button* b, std::function<void()> fn) { b->onClick.push_back(std::move(fn)); }

// Gathers the three takes of one countdown word: "three" asks for the clips three_0, three_1 and
// three_2. The list has three entries whatever clip() returns for a name.
std::vector<engine::AudioClipRef> voices(engine::Scene& s, const char* word) {
    std::vector<engine::AudioClipRef> clips;
    for (int variant = 0; variant < 3; ++variant) {
        clips.push_back(gameplay::clip(s, std::string(word) + "_" + std::to_string(variant)));
    }
    return clips;
}

// The interface click (on the run object) and the music.
struct RunSounds {
    engine::AudioSource* click = nullptr;
    engine::AudioSource* music = nullptr;
};

RunSounds buildRunSounds(engine::Scene& scene, Object& runObject) {
    using gameplay::clip;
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
    return {&click, &music};
}

// What the scene is assembled from, made by the helpers of GameplayUi.cpp and GameplayWorld.cpp.
struct ScenePieces {
    gameplay::DrivingCanvas canvas;
    gameplay::CarSet cars;
    gameplay::Cameras cams;
    gameplay::Hud hud;
    std::array<Object*, 4> counting{};
    gameplay::Panels panels;
};

ScenePieces buildPieces(engine::Scene& scene, const LevelSettings& levels, const GameplaySceneData& data, int selected) {
    using namespace gameplay;
    ScenePieces p;
    p.canvas = buildDrivingCanvas(scene);
    p.cars = buildCars(scene, p.canvas.controls);
    p.cams = buildCameras(scene, *p.cars.holder, levels.CamViewsString);
    // Car 1 is at index 0, so car 4 reads controllers[3].
    vehicle::CarController* selectedController = p.cars.controllers[static_cast<std::size_t>(selected - 1)];
    // Only the chosen car gets a recorder. buildGameplayScene fetches this same one again for the
    // replay viewer, so it has to stay on the controller's object.
    selectedController->object().add<RunRecorder>();
    for (vehicle::CarCamera* extra : p.cams.extraCameras) {
        extra->setTarget(selectedController);
    }
    p.cams.cinematicRig->setTarget(selectedController);
    // The follow camera starts at the normal, temp distance; playerscript1 later receives both
    // pairs and this same camera.
    p.cams.followCamera->distance = data.tempDistance;
    p.cams.followCamera->height = data.tempHeight;
    p.hud = buildHud(scene);
    // The HUD's pause and camera stand in for the driving controls' own while those do not show.
    p.canvas.controls->standIns = {&p.hud.pause->object(), &p.hud.camera->object()};
    p.counting = buildCountdown(scene);
    p.panels = buildPanels(scene, GamePlay::kCheckpointPrice, GamePlay::kLevelReward);
    p.panels.unlock->add<LevelLock>();
    return p;
}

// The components the run controller works with, for the buttons wired afterwards.
struct RunParts {
    GamePlay* run = nullptr;
    CameraChange* cameraChange = nullptr;
    healthbar* meter = nullptr;
};

// Set-up order: the level content, the clock and the car selection come before the run
// controller, which destroys the intro they made and restarts the clock they stopped.
RunParts addRunComponents(engine::Scene& scene, Object& runObject, const ScenePieces& p, const LevelSettings& levels,
                          const GameplaySceneData& data) {
    auto& level = scene.createObject("Level").add<LevelSeletion>();
    level.Levels = levels.Levels;
    level.StartScenes = levels.StartScenes;
    level._levelNo = p.hud.levelNo;

    // The timer sits on the clock text's own object, while the warning it is given, timeOut, is a
    // separate HUD text that starts hidden.
    auto& timer = p.hud.clock->object().add<TimerSeconds>();
    timer.timeText = p.hud.clock;
    timer.leveltime = levels.leveltime;
    timer.timeOut = p.hud.timeOut;

    auto& selection = p.cars.holder->add<CarSelection>();
    selection.myCam = p.cams.followCamera;
    selection.cars = p.cars.cars;
    selection.Car1 = p.cars.car1Body;
    selection.car1Tex = p.cars.car1Paints;

    auto& distance = p.cams.follow->add<playerscript1>();
    distance.myCam = p.cams.followCamera;
    distance.myDistance = data.myDistance;
    distance.myHeight = data.myHeight;
    distance.tempDistance = data.tempDistance;
    distance.tempHeight = data.tempHeight;

    auto& cameraChange = runObject.add<CameraChange>();  // the driving controls' CameraView cycles it
    cameraChange.cam1 = p.cams.extra[0];
    cameraChange.cam2 = p.cams.extra[1];
    cameraChange.cam3 = p.cams.extra[2];
    cameraChange.mainCam = p.cams.follow;

    // The meter goes on the bar's object, the one carrying the Image. It is given the cover that
    // lies over an empty nitro control and the unseen button that presses the boost.
    auto& meter = p.hud.nitroMeter->add<healthbar>();
    meter.NosBtnz = p.canvas.nosBtnz;
    meter.RaceButton = p.canvas.raceButton;
    meter.speedeffects = p.cars.speedEffects;

    scene.createObject("Tractor").add<TractorPoint>();

    auto& run = runObject.add<GamePlay>();
    run.pausePanel = p.panels.pause;
    run.levelFailPanel = p.panels.fail;
    run.levelCompletePanel = p.panels.complete;
    run.loading = p.panels.loading;
    run.CarCam = p.cams.follow;
    run.CarCanvas = p.canvas.root;
    // myMsg, msg2 and time0msg are the three refusals laid over one another on the checkpoint
    // panel: too few coins, no checkpoint, no time.
    run.myMsg = p.panels.noCoins;
    run.msg2 = p.panels.noCheckpoint;
    run.Counting = p.counting;
    run.Lights = p.cars.lights;
    run.skipbutton = p.hud.skip;
    run.StartCamera = p.cams.start;
    run.time0msg = p.panels.noTime;
    run.checkpointPanel = p.panels.checkpoint;
    // The countdown displays are built with voice sources that have no clip; these lists supply
    // the takes, three for each word, while Counting runs from "3" at index 0 to "GO!" at index 3.
    run.Count3 = voices(scene, "three");
    run.Count2 = voices(scene, "two");
    run.Count1 = voices(scene, "one");
    run.CountGo = voices(scene, "go");
    return {&run, &cameraChange, &meter};
}

// Every car gets its chimes, its trigger reactions, its checkpoint memory and its freeze lock.
void equipCars(engine::Scene& scene, const ScenePieces& p, const LevelSettings& levels) {
    using gameplay::clip;
    // All the cars are equipped, not just the chosen one, and their scripts share the same HUD
    // texts, cameras and brake. The two chimes are made anew for each car.
    for (Object* carObject : p.cars.cars) {
        Object& car = *carObject;
        Object& chime = scene.createObject("Sounds", &car);
        auto& coinSound = chime.add<engine::AudioSource>();
        coinSound.clip = clip(scene, "coin");
        auto& checkpointSound = chime.add<engine::AudioSource>();
        checkpointSound.clip = clip(scene, "checkpoint");

        auto& player = car.add<PlayerScript>();
        player.BreakBtn = p.canvas.brake;
        player.RandomCameraView = p.cams.cinematic;
        player.dancegirl = p.cams.dancer;
        player.Coins = p.hud.coins;
        player.LvlText = p.hud.levelNo;
        player.mainCam = p.cams.follow;
        player.noZPanel = p.hud.noZPanel;
        player.camm = p.cams.followCamera;
        player.coinSound = &coinSound;
        player.CamViewsString = levels.CamViewsString;
        // Copied element by element, so the target's container type need not match the one in the
        // settings.
        player.AssignCamviews.assign(levels.AssignCamviews.begin(), levels.AssignCamviews.end());

        auto& checkpoint = car.add<CheckpointController>();
        checkpoint.msg = p.hud.checkpointMsg;
        checkpoint.checkpointSound = &checkpointSound;

        car.add<freezCar>().car = &car;
    }
}

// The handlers keep references to the run and camera components, so these must live as long as the
// buttons. They do not capture `p`, which is a local of buildGameplayScene and is gone once the
// scene is built.
void wirePanelButtons(const ScenePieces& p, GamePlay& run, CameraChange& cameraChange) {
    onClick(p.hud.pause, [&run] { run.Pause(); });
    onClick(p.hud.camera, [&cameraChange] { cameraChange.CamChangeMethod(); });
    onClick(p.hud.control, [&run] { run.ChangeControl(); });
    // The HUD keeps the skip control as an object and not as a Button, so the component is fetched
    // here and has to exist.
    onClick(p.hud.skip->get<engine::Button>(), [&run] { run.skip(); });
    onClick(p.panels.resume, [&run] { run.Resume(); });
    for (engine::Button* b : {p.panels.pauseRestart, p.panels.failRestart, p.panels.completeRestart}) {
        onClick(b, [&run] { run.Restart(); });
    }
    for (engine::Button* b : {p.panels.pauseMenu, p.panels.failMenu, p.panels.completeMenu}) {
        onClick(b, [&run] { run.Menu(); });
    }
    onClick(p.panels.completeNext, [&run] { run.Next(); });
    // Kept apart from the Restart buttons above: the retry goes through its own method, the same
    // one on all three panels.
    for (engine::Button* b : {p.panels.pauseRetry, p.panels.failRetry, p.panels.completeRetry}) {
        onClick(b, [&run] { run.QuickRetry(); });
    }
    onClick(p.panels.failCheckpoint, [&run] { run.SetPositionsOfPlayer(); });
}

// The driving controls that are not the car's own: nitro, cameras, look back, headlights, pause.
void wireDrivingControls(const ScenePieces& p, const RunParts& parts, int selected) {
    GamePlay& run = *parts.run;
    CameraChange& cameraChange = *parts.cameraChange;
    healthbar& meter = *parts.meter;
    // The index is the control's place in kControlPlaces and also its DriveAction, so a change of
    // order there changes which control these handlers belong to.
    const auto& buttons = p.canvas.buttons;
    auto& nitro = trigger(buttons[5]);
    // Press and release are a pair: without the release handler the meter would not hear that the
    // control was let go.
    nitro.pointerDown.push_back([&meter](const engine::PointerEvent&) { meter.healthincrease(); });
    nitro.pointerUp.push_back([&meter](const engine::PointerEvent&) { meter.healthDecrease(); });
    trigger(buttons[7]).pointerClick.push_back([&cameraChange](const engine::PointerEvent&) { cameraChange.CamChangeMethod(); });
    auto& zoom = trigger(buttons[8]);
    zoom.pointerDown.push_back([&run](const engine::PointerEvent&) { run.CamInputDown(); });
    zoom.pointerUp.push_back([&run](const engine::PointerEvent&) { run.CamInputUp(); });
    // The pointer is copied for the handlers to capture; a reference to `p` would dangle once
    // buildGameplayScene returns.
    vehicle::CarCamera* followCamera = p.cams.followCamera;
    auto& back = trigger(buttons[9]);
    back.pointerDown.push_back([followCamera](const engine::PointerEvent&) { followCamera->lookBack = true; });
    back.pointerUp.push_back([followCamera](const engine::PointerEvent&) { followCamera->lookBack = false; });
    // Found once, for the chosen car only. A car without a "Headlights" child leaves this null,
    // which is why the handler tests it on each click.
    Object* beams = p.cars.cars[static_cast<std::size_t>(selected - 1)]->findChild("Headlights");
    trigger(buttons[10]).pointerClick.push_back([beams](const engine::PointerEvent&) {
        if (beams != nullptr) {
            beams->setActive(!beams->activeSelf());
        }
    });
    trigger(buttons[11]).pointerClick.push_back([&run](const engine::PointerEvent&) { run.TogglePause(); });
}

}  // namespace

void buildGameplayScene(engine::Scene& scene) {
    const LevelSettings& levels = levelSettings();
    const GameplaySceneData data = readGameplaySceneData(gameSection("level"));
    // The scene is built for the car chosen in the menu; an unset choice drives car 1.
    const int selected = std::clamp(MainMenu::carNumber, 1, gameplay::kCars);

    Object& runObject = scene.createObject("Run");
    const RunSounds sounds = buildRunSounds(scene, runObject);
    const ScenePieces pieces = buildPieces(scene, levels, data, selected);
    const RunParts parts = addRunComponents(scene, runObject, pieces, levels, data);
    GamePlay& run = *parts.run;
    // The trial run has to be added first, as the ghost takes it from the run object on the next
    // line. The results panel was already put on the complete panel by buildPanels.
    gameplay::addTrialRun(runObject, pieces.hud, pieces.panels.fail);
    gameplay::addGhost(scene, *runObject.get<trial::TrialRun>(), MainMenu::levelNo);
    gameplay::addGhostResults(*pieces.panels.complete, *pieces.panels.complete->get<trial::ResultsPanel>(), run);

    auto& volumes = runObject.add<AudioSystemSet>();
    volumes.MusicClip = sounds.music;
    volumes.UISoundClip = sounds.click;

    equipCars(scene, pieces, levels);
    wirePanelButtons(pieces, run, *parts.cameraChange);
    wireDrivingControls(pieces, parts, selected);
    // The component holds a pointer to the run it restarts; the viewer branch below finds it again
    // on the run object to switch it off.
    runObject.add<QuickRetry>().run = &run;
    // The engines come alive with the driving controls: at "go", or at once on a checkpoint restart.
    pieces.canvas.root->add<gameplay::ShowHook>([&run] { run.StartEngineSound(); });
    addWatchReplayButton(scene, *pieces.panels.complete);
    // The replay viewer reuses the whole scene built above and is added to it afterwards. It gets
    // the chosen car's recorder, the run, the cameras and the list of HUD controls and panels that
    // belong to driving.
    if (buildingReplayViewer(scene)) {
        auto* recorder = pieces.cars.controllers[static_cast<std::size_t>(selected - 1)]->object().get<RunRecorder>();
        // Quick retry is disabled so that it does not restart the run while a replay is being
        // watched.
        runObject.get<QuickRetry>()->setEnabled(false);
        addReplayViewer(scene, runObject, *recorder, run, pieces.cams,
                        {pieces.canvas.root, &pieces.hud.pause->object(), &pieces.hud.camera->object(),
                         &pieces.hud.control->object(), pieces.hud.skip, pieces.panels.pause, pieces.panels.fail,
                         pieces.panels.complete, pieces.panels.checkpoint});
    }
}

}  // namespace game
