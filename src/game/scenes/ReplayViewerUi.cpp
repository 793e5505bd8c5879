#include "game/scenes/ReplayViewerUi.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "game/level/GamePlay.h"
#include "game/menu/MainMenu.h"
#include "game/replay/OrbitCamera.h"
#include "game/replay/ReplayViewer.h"
#include "game/replay/ReplayViewerHud.h"
#include "game/replay/RunRecorder.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/GameplayScreen.h"
#include "game/scenes/UiKit.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace game {
namespace {

using engine::Engine;
using engine::Image;
using engine::Object;
using engine::Scene;
using glm::vec2;

constexpr float kBarWidth = 1200.0f;

engine::Button& control(Scene& s, Object& parent, const std::string& name, vec2 pos, float width,
                        const std::string& caption, glm::vec4 face, std::function<void()> fn) {
    engine::Button& b = ui::button(s, name, &parent, pos, {width, 52.0f}, caption, face, 22.0f);
    b.onClick.push_back(std::move(fn));
    return b;
}

// The orbit camera, off until the viewer chooses it; it draws above every camera of the course.
OrbitCamera& buildOrbitCamera(Scene& s, vehicle::CarController* car) {
    Object& o = s.createObject("ReplayOrbitCamera");
    auto& cam = o.add<engine::Camera>();
    cam.fieldOfView = 60.0f;
    cam.depth = 20;
    auto& orbit = o.add<OrbitCamera>();
    orbit.setTarget(car);
    o.setActive(false);
    return orbit;
}

// The bar of the run: its groove, the share watched and a tick for each checkpoint passed.
void buildRunBar(Scene& s, Object& panel, ReplayViewerHud& hud) {
    Object& groove = ui::widget(s, "Groove", &panel, {0.0f, 10.0f}, {kBarWidth, 12.0f});
    ui::fill(groove, palette::kTrack, Image::Shape::RoundedPanel, 6.0f);
    Object& watched = ui::widget(s, "Bar", &panel, {0.0f, 10.0f}, {kBarWidth, 12.0f});
    hud.bar = &ui::fill(watched, palette::kChoice, Image::Shape::RoundedPanel, 6.0f);
    hud.bar->setFillAmount(0.0f);
    hud.barWidth = kBarWidth;
    for (int k = 1; k <= 9; ++k) {
        Object& tick = ui::widget(s, fmt::format("Tick{}", k), &groove, {0.0f, 0.0f}, {6.0f, 26.0f});
        ui::fill(tick, palette::kGold, Image::Shape::Rectangle).raycastTarget = false;
        tick.setActive(false);
        hud.ticks.push_back(&tick);
    }
}

// The row of buttons and the checkpoint buttons above the bar.
void buildButtons(Scene& s, Object& panel, ReplayViewer& v, ReplayViewerHud& hud) {
    float x = -600.0f;
    auto next = [&x](float width) {
        const float at = x + width * 0.5f;
        x += width + 12.0f;
        return vec2{at, -36.0f};
    };
    control(s, panel, "Back", next(90.0f), 90.0f, "BACK", palette::kQuiet, [&v] { v.back(); });
    control(s, panel, "PrevCp", next(110.0f), 110.0f, "PREV CP", palette::kChoice, [&v] { v.previousCheckpoint(); });
    engine::Button& pause = control(s, panel, "Pause", next(100.0f), 100.0f, "PAUSE", palette::kGo, [&v] { v.togglePause(); });
    hud.pauseCaption = pause.object().findChild("Label")->get<engine::Text>();
    control(s, panel, "Step", next(80.0f), 80.0f, "STEP", palette::kChoice, [&v] { v.step(); });
    control(s, panel, "NextCp", next(110.0f), 110.0f, "NEXT CP", palette::kChoice, [&v] { v.nextCheckpoint(); });
    control(s, panel, "Slower", next(100.0f), 100.0f, "SLOWER", palette::kQuiet, [&v] { v.slower(); });
    control(s, panel, "Faster", next(100.0f), 100.0f, "FASTER", palette::kQuiet, [&v] { v.faster(); });
    control(s, panel, "Camera", next(150.0f), 150.0f, "CAMERA  [C]", palette::kAction, [&v] { v.cycleCamera(); });
    for (int k = 1; k <= 9; ++k) {
        const vec2 pos{-70.0f + 66.0f * static_cast<float>(k - 1), 46.0f};
        engine::Button& b = ui::button(s, fmt::format("CP{}", k), &panel, pos, {60.0f, 36.0f}, fmt::format("CP{}", k),
                                       palette::kQuiet, 18.0f);
        b.onClick.push_back([&v, k] { v.seekCheckpoint(k); });
        hud.cpButtons.push_back(&b.object());
    }
}

}  // namespace

bool buildingReplayViewer(Scene& scene) {
    const ViewerSession* session = scene.engine().findSystem<ViewerSession>();
    return session != nullptr && session->watching() && session->replay().start.level == MainMenu::levelNo;
}

void addReplayViewer(Scene& s, Object& runObject, RunRecorder& recorder, GamePlay& run, const gameplay::Cameras& cams,
                     std::vector<Object*> playerControls) {
    auto* car = recorder.object().get<vehicle::CarController>();
    auto& viewer = runObject.add<ReplayViewer>();
    viewer.recorder = &recorder;
    viewer.run = &run;
    viewer.extraCameras.assign(cams.extra.begin(), cams.extra.end());
    viewer.courseLens = cams.cinematic != nullptr ? cams.cinematic->getInChildren<engine::Camera>() : nullptr;
    viewer.orbit = &buildOrbitCamera(s, car);
    viewer.hiddenControls = std::move(playerControls);
    // The splits as the run showed them when it was driven, not against today's record or ghost.
    const ViewerSession* session = s.engine().findSystem<ViewerSession>();
    if (auto* trialRun = runObject.get<trial::TrialRun>(); trialRun != nullptr && session != nullptr) {
        trialRun->replayed = true;
        trialRun->shownAgainst = session->runTimes() ? session->runTimes()->against : std::nullopt;
    }

    Object& layer = ui::widget(s, "ReplayViewer", nullptr, {0.0f, 0.0f}, {gameplay::kScreenWidth, gameplay::kScreenHeight},
                               {0.0f, 0.0f});
    // Nearly clear, so that it takes the drags that turn the orbit camera.
    ui::fill(layer, {0.0f, 0.0f, 0.0f, 0.01f}, Image::Shape::Rectangle);
    layer.add<OrbitDrag>().orbit = viewer.orbit;
    Object& panel = ui::widget(s, "Panel", &layer, {gameplay::kScreenWidth * 0.5f, 80.0f}, {1240.0f, 144.0f});
    ui::fill(panel, palette::kGlass, Image::Shape::RoundedPanel, 22.0f);
    auto& hud = layer.add<ReplayViewerHud>();
    hud.viewer = &viewer;
    hud.caption = &ui::label(s, "Caption", &panel, {-360.0f, 46.0f}, {480.0f, 34.0f}, "REPLAY", 26.0f, palette::kGold,
                             true, engine::Text::Alignment::Left);
    hud.state = &ui::label(s, "State", &panel, {475.0f, -36.0f}, {270.0f, 52.0f}, "", 18.0f, palette::kSoftText, true,
                           engine::Text::Alignment::Right);
    hud.problem = &ui::label(s, "Problem", &layer, {gameplay::kScreenWidth * 0.5f, gameplay::kScreenHeight * 0.5f},
                             {1100.0f, 60.0f}, "", 26.0f, palette::kDanger, true);
    buildRunBar(s, panel, hud);
    // The speed reads above the viewer's panel rather than under it.
    if (Object* speed = s.findPath("HUD/Speedometer")) {
        speed->transform().setLocalPosition({gameplay::kScreenWidth - 130.0f, 200.0f, 0.0f});
    }
    buildButtons(s, panel, viewer, hud);
    // Tab walks the buttons and Enter presses one; the arrows, Space and the pad are the viewer's.
    auto& scope = layer.add<engine::FocusScope>();
    scope.directionKeysReserved = true;
    scope.firstFocus = {panel.findChild("Pause")};
}

void addWatchReplayButton(Scene& s, Object& completePanel) {
    // Under the run's account on the right of its card ("RACE THE NEW GHOST" takes the left after
    // a record); the panel's own buttons stay where they were.
    Object* account = completePanel.findChild("Results");
    const vec2 pos = account != nullptr ? vec2(account->transform().localPosition()) + vec2(132.0f, -318.0f)
                                        : vec2(442.0f, 42.0f);
    engine::Button& watch = ui::button(s, "WatchReplay", &completePanel, pos, {256.0f, 56.0f}, "WATCH REPLAY",
                                       palette::kChoice, 21.0f);
    // Why it cannot be watched: in the free strip right of the button, clear of the run's account
    // above it (a long reason takes two lines).
    engine::Text& refusal = ui::label(s, "WatchRefused", &completePanel, pos + vec2(488.0f, 0.0f), {680.0f, 56.0f},
                                      "", 20.0f, palette::kDanger, true, engine::Text::Alignment::Left);
    Engine* engine = &s.engine();
    watch.onClick.push_back([engine, &refusal] {
        std::string error;
        if (!engine->system<ViewerSession>().watchKept(MainMenu::levelNo, false, ViewerEntry::Results, error)) {
            refusal.text = "CANNOT WATCH: " + error;
        }
    });
}

}  // namespace game
