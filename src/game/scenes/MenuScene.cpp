// The menu scene: the root "MainMenu" with its panels, the showroom stage and the menu's sounds.
// Every object the player touches is named so that a path of names finds it (docs/menu.md).
#include "engine/audio/AudioSource.h"
#include "game/content/StandardClips.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/content/CarModels.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Loading2.h"
#include "game/menu/AudioSystemSet.h"
#include "game/menu/LevelLockImages.h"
#include "game/menu/CarKeys.h"
#include "game/menu/EscapeBack.h"
#include "game/menu/MenuFocus.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileStore.h"
#include "game/menu/StageCameraGate.h"
#include "game/menu/TileShake.h"
#include "game/menu/ShowroomTurntable.h"
#include "game/menu/Timer24hrs.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/Courses.h"
#include "game/scenes/CustomTab.h"
#include "game/scenes/GarageScene.h"
#include "game/scenes/LayoutEditorScene.h"
#include "game/scenes/DailyRewardMarks.h"
#include "game/scenes/MenuPanels.h"
#include "game/scenes/LevelMapWatch.h"
#include "game/scenes/MenuSceneData.h"
#include "game/scenes/SettingsPanel.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/ShowroomCardPanel.h"
#include "game/scenes/UiKit.h"
#include "game/trial/LevelRecordTile.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string>

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec2;
using glm::vec4;

using ui::kHeight;
using ui::kWidth;

using ui::button;
using ui::fill;
using ui::label;
using ui::widget;

using menukit::opens;
using menukit::panel;
using menukit::topBar;

// Looks the clip up by name in a linear search, skipping empty slots. An unknown name logs a
// warning and gives a null clip, so a missing sound does not stop the menu from being built.
engine::AudioClipRef standardClip(std::string_view name) {
    for (const engine::AudioClipRef& clip : standardClips()) {
        if (clip != nullptr && clip->name() == name) {
            return clip;
        }
    }
    engine::Log::warn("menu", "no clip named '{}'", name);
    return nullptr;
}

// One showroom car: the procedural model of car `index` (0..9) on four wheels.
Object& showroomCar(Scene& s, Object& parent, int index) {
    CarModel model = carModel(index);
    const CarMaterials materials = makeCarMaterials(defaultCarPaint(index));
    materials.lights->setColor("_EmissionColor", {1.0f, 0.92f, 0.7f, 1.0f});
    // The index counts from zero but the object's name counts from one: index 0 makes "Car1",
    // index 9 makes "Car10".
    Object& car = s.createObject(fmt::format("Car{}", index + 1), &parent);
    Object& body = s.createObject("Body", &car);
    body.add<engine::MeshRenderer>(model.body, std::vector{materials.body, materials.trim, materials.lights});
    const auto& d = model.dimensions;
    // Built once outside the loop, because the four wheels share this one rim mesh.
    const auto rim = rimModel(0, d.wheelRadius, d.wheelWidth);
    static constexpr std::array<const char*, 4> kWheelNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // The names and the model's wheelPositions are read with the same index, so both must keep the
    // order front left, front right, rear left, rear right.
    for (std::size_t w = 0; w < 4; ++w) {
        Object& wheel = s.createObject(kWheelNames[w], &car);
        wheel.transform().setLocalPosition(d.wheelPositions[w]);
        // Indices 0 and 2 are the left wheels. They are turned half a turn about the vertical
        // axis, so that one tyre mesh and one rim mesh serve both sides; the rim is a child of the
        // wheel and turns with it.
        if (w % 2 == 0) {
            wheel.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        }
        wheel.add<engine::MeshRenderer>(model.tyre, materials.tyre);
        Object& rimObject = s.createObject("Rim", &wheel);
        rimObject.add<engine::MeshRenderer>(rim, materials.rim);
    }
    return car;
}

// The showroom's light for car `index`: a sun tinted for that car and a glowing ring on the stand.
Object& showroomLight(Scene& s, Object& parent, int index) {
    Object& o = s.createObject(fmt::format("Light{}", index + 1), &parent);
    // The yaw cycles through three values so that neighbouring cars are lit from different sides:
    // indices 0, 1 and 2 give 25, 33 and 41 degrees, and index 3 starts again at 25.
    o.transform().setEulerAngles({-42.0f, 25.0f + 8.0f * static_cast<float>(index % 3), 0.0f});
    auto& sun = o.add<engine::Light>();
    const glm::vec4 paint = defaultCarPaint(index);
    // The sun stays mostly warm white and takes 18 percent of the paint. With a paint whose red is
    // 0, the red channel becomes 1.0 * 0.82 = 0.82.
    sun.color = glm::mix(glm::vec3(1.0f, 0.96f, 0.9f), glm::vec3(paint), 0.18f);
    sun.intensity = 1.25f;
    engine::MeshBuilder ring;
    ring.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    ring.torus({0.0f, 0.0f, 0.0f}, 2.75f, 0.06f, 48, 6);
    auto glow = std::make_shared<engine::Material>(glm::vec4(0.05f, 0.05f, 0.05f, 1.0f), "showroom ring");
    // The ring's glow comes from emission, since its base colour is nearly black. The paint is
    // scaled by 1.4, so a channel of 0.8 becomes 1.12.
    glow->setColor("_EmissionColor", glm::vec4(glm::vec3(paint) * 1.4f, 1.0f));
    glow->castsShadows = false;
    Object& halo = s.createObject("Ring", &o);
    // The ring lies on the stand whatever the light's own direction.
    halo.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Set after parenting and in world space, like the rotation above, because the parent light is
    // tilted. The height is 0.02 above the turntable's 0.35, which keeps the ring from sharing a
    // plane with the top of the stand.
    halo.transform().setPosition({0.0f, 0.37f, 0.0f});
    auto& r = halo.add<engine::MeshRenderer>(ring.build("showroom ring"), glow);
    r.castShadows = false;
    return o;
}

// The 3D stage behind the showroom: camera, stand and floor.
void buildStage(Scene& s) {
    // These settings belong to the scene and not to one object. The fog starts 30 units from the
    // camera, far behind the car standing about 8 units away, so it affects the outer floor and
    // leaves the car clear; the shadow distance of 25 still covers the stand.
    auto& sky = s.system<engine::RenderSettings>();
    sky.skyTopColor = {0.04f, 0.06f, 0.16f};
    sky.skyHorizonColor = {0.42f, 0.30f, 0.46f};
    sky.skyBottomColor = {0.10f, 0.09f, 0.16f};
    sky.fogColor = {0.20f, 0.17f, 0.28f};
    sky.fogStart = 30.0f;
    sky.fogEnd = 160.0f;
    sky.ambientSky = {0.55f, 0.60f, 0.85f};
    sky.ambientIntensity = 0.65f;
    sky.shadowDistance = 25.0f;

    // The stage is a root of its own and not a child of "MainMenu", so it does not disturb the
    // numbered panels. buildMenuScene finds the camera again through the path "Stage/MenuCamera",
    // so both names must stay as they are.
    Object& stage = s.createObject("Stage");
    Object& camera = s.createObject("MenuCamera", &stage);
    camera.transform().setPosition({0.0f, 2.3f, 8.2f});
    camera.transform().setEulerAngles({-9.5f, 0.0f, 0.0f});
    auto& cam = camera.add<engine::Camera>();
    cam.fieldOfView = 33.0f;
    cam.farClip = 400.0f;

    engine::MeshBuilder floor;
    floor.setColor({0.16f, 0.16f, 0.22f, 1.0f});
    floor.cylinder({0.0f, -0.05f, 0.0f}, 60.0f, 60.0f, 0.05f, 48);
    auto floorMaterial = std::make_shared<engine::Material>(glm::vec4(1.0f), "showroom floor");
    floorMaterial->gloss = 0.35f;
    s.createObject("Floor", &stage).add<engine::MeshRenderer>(floor.build("showroom floor"), floorMaterial);

    engine::MeshBuilder stand;
    stand.setColor({0.30f, 0.32f, 0.40f, 1.0f});
    // The height of 0.35 is repeated as the turntable's height in buildShowroom, and the glowing
    // ring sits at 0.37. Change the three together, or the cars will sink into the stand or float
    // above it.
    stand.cylinder({0.0f, 0.0f, 0.0f}, 3.0f, 2.8f, 0.35f, 48);
    auto standMaterial = std::make_shared<engine::Material>(glm::vec4(1.0f), "showroom stand");
    standMaterial->gloss = 0.6f;
    s.createObject("Stand", &stage).add<engine::MeshRenderer>(stand.build("showroom stand"), standMaterial);
}

// Builds the start panel, which is created visible. The buttons named "DailyReward", "Garage" and
// "Exit" are looked up by name once the other panels exist, so renaming one here breaks the lookup
// there.
void buildHome(Scene& s, Object& root, MainMenu& menu) {
    Object& home = panel(s, "Home", &root, palette::kBackdrop, true);
    // Ramps of light across the backdrop, the game's mark.
    for (int i = 0; i < 3; ++i) {
        // Each stripe lies further right and lower than the one before, and is thinner and
        // fainter: the first is at (1000, 250), 46 high with alpha 0.85, the third at (1260, 150),
        // 22 high with alpha 0.45.
        Object& stripe = widget(s, fmt::format("Stripe{}", i + 1), &home,
                                {1000.0f + 130.0f * static_cast<float>(i), 250.0f - 50.0f * static_cast<float>(i)},
                                {760.0f, 46.0f - 12.0f * static_cast<float>(i)});
        stripe.transform().setLocalRotation(glm::angleAxis(glm::radians(24.0f), glm::vec3(0, 0, 1)));
        auto& img = fill(stripe, i == 0 ? palette::kAction : i == 1 ? palette::kGold : palette::kChoice,
                         Image::Shape::RoundedPanel, 20.0f);
        img.color.a = 0.85f - 0.2f * static_cast<float>(i);
        // The stripes are decoration, so they let touches through instead of taking them from a
        // button they may overlap.
        img.raycastTarget = false;
    }
    topBar(s, home, "", menu);
    label(s, "Title", &home, {380.0f, 540.0f}, {700.0f, 130.0f}, "SKYRAMP", 112.0f, palette::kGold, true);
    label(s, "Subtitle", &home, {380.0f, 455.0f}, {700.0f, 50.0f}, "STUNT DRIVING IN THE SKY", 30.0f,
          palette::kSoftText, true);

    auto& play = button(s, "Play", &home, {380.0f, 330.0f}, {380.0f, 110.0f}, "PLAY", palette::kGo, 52.0f);
    // Choices reach the menu as strings, so the text here must match what MenuSelection compares
    // against, letter for letter. Note the mixed spellings in use, such as "setting" and "Levels".
    play.onClick.push_back([&menu] { menu.MenuSelection("play"); });

    // The gift and garage buttons open panels made further down (buildMenuScene wires them).
    button(s, "DailyReward", &home, {255.0f, 195.0f}, {230.0f, 80.0f}, "DAILY GIFT", palette::kAction, 26.0f);
    button(s, "Garage", &home, {505.0f, 195.0f}, {230.0f, 80.0f}, "GARAGE", palette::kChoice, 26.0f);
    auto& settings = button(s, "Settings", &home, {255.0f, 100.0f}, {230.0f, 70.0f}, "SETTINGS", palette::kQuiet, 24.0f);
    auto& exit = button(s, "Exit", &home, {505.0f, 100.0f}, {230.0f, 70.0f}, "QUIT", palette::kDanger, 24.0f);
    // Unlike Play, whose handler just reports the choice, this one also hides Home itself, after
    // the menu has been told.
    settings.onClick.push_back([&menu, &home] {
        menu.MenuSelection("setting");
        home.setActive(false);
    });
    exit.onClick.push_back([&menu] { menu.MenuSelection("exit"); });

    auto& ad = button(s, "Ad", &home, {1085.0f, 560.0f}, {320.0f, 80.0f}, "TRY SKYRAMP OFFROAD", palette::kCard, 20.0f);
    auto& rate = button(s, "RateUs", &home, {1000.0f, 470.0f}, {150.0f, 50.0f}, "RATE US", palette::kQuiet, 20.0f);
    auto& more = button(s, "More", &home, {1170.0f, 470.0f}, {150.0f, 50.0f}, "MORE GAMES", palette::kQuiet, 18.0f);
    rate.onClick.push_back([&menu] { menu.MenuSelection("rateus"); });
    more.onClick.push_back([&menu] { menu.MenuSelection("more"); });
    ad.onClick.push_back([&menu] { menu.MenuSelection("ad"); });
    // The slots are addressed by number: 1 is the rating button, 2 is more games and 3 is the
    // advert. Slot 0 is not filled here.
    menu.pageButtons[1] = &rate.object();
    menu.pageButtons[2] = &more.object();
    menu.pageButtons[3] = &ad.object();

    // Said on screen as well as in the log: a player who never reads the log must not believe a run is saved.
    if (const std::string notice = ProfileStore::saveNotice(); !notice.empty()) {
        // Made only when there is something to say. The notice is read once while the scene is
        // built, so a later change in it does not appear until the scene is built again.
        label(s, "ProfileNotice", &home, {640.0f, 30.0f}, {1240.0f, 36.0f}, notice, 20.0f, palette::kDanger, true);
    }
}

// Builds the car display and its controls. The panel has no background, so the stage shows through
// it. The cars, their lights, the arrows, the price label and the Select and Buy buttons are all
// handed to the menu as pointers, and the arrows are used again by the keyboard control in
// buildMenuScene.
void buildShowroom(Scene& s, Object& root, MainMenu& menu) {
    Object& room = panel(s, "Showroom", &root, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    // The cars stand in world space: the panel's reference point is the world origin.
    Object& turntable = s.createObject("Turntable", &room);
    // The same height as the stand built in buildStage, so the cars rest on its top.
    turntable.transform().setLocalPosition({0.0f, 0.35f, 0.0f});
    // Nose toward the camera, three quarters on.
    turntable.transform().setLocalRotation(glm::angleAxis(glm::radians(145.0f), glm::vec3(0, 1, 0)));
    turntable.add<ShowroomTurntable>();
    Object& lights = s.createObject("Lights", &room);
    // Cars and lights are pushed in step, so one index names a car and its own light in both
    // lists. Just index 0 starts active; with more lights on, several suns would shine on the
    // stage at once.
    for (int i = 0; i < 10; ++i) {
        Object& car = showroomCar(s, turntable, i);
        car.setActive(i == 0);
        menu.car.push_back(&car);
        Object& light = showroomLight(s, lights, i);
        light.setActive(i == 0);
        menu.CarLight.push_back(&light);
    }

    topBar(s, room, "SHOWROOM", menu);
    auto& back = button(s, "Back", &room, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    // The menu hears of the choice first, and then the panel hides itself.
    back.onClick.push_back([&menu, &room] {
        menu.MenuSelection("backfromcar");
        room.setActive(false);
    });

    // Makes one round arrow button. The outer lambda may capture everything by reference because
    // it is called only inside this function, but the click handler outlives the call, so it
    // copies `next` and keeps a reference just to the menu.
    auto arrow = [&](const char* name, float x, bool next) -> Object& {
        auto& b = button(s, name, &room, {x, 390.0f}, {96.0f, 96.0f}, "", palette::kChoice);
        b.object().get<Image>()->shape = Image::Shape::Circle;
        Object& icon = widget(s, "Icon", &b.object(), {0.0f, 0.0f}, {56.0f, 56.0f});
        auto& img = fill(icon, palette::kText, Image::Shape::Rectangle);
        img.texture = "ui/arrow";
        // Without this the icon would take the touches in the middle of the button.
        img.raycastTarget = false;
        if (!next) {
            // The picture is used as it is for the right arrow and turned by half a turn for the
            // left one, so a single texture serves both.
            icon.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
        }
        b.onClick.push_back([&menu, next] { next ? menu.CarNumberIncrease() : menu.CarNumberDecrease(); });
        return b.object();
    };
    // Kept in the menu so that buildMenuScene can pass the same two buttons to CarKeys.
    menu.left = &arrow("Left", 90.0f, false);
    menu.right = &arrow("Right", kWidth - 90.0f, true);

    // The price tag under the car, shown for owned cars too.
    Object& tag = widget(s, "Price", &room, {kWidth * 0.5f, 150.0f}, {300.0f, 60.0f});
    fill(tag, {0.02f, 0.03f, 0.08f, 0.78f}, Image::Shape::RoundedPanel, 30.0f);
    Object& coin = widget(s, "Icon", &tag, {-110.0f, 0.0f}, {44.0f, 44.0f});
    fill(coin, palette::kGold, Image::Shape::Circle).texture = "ui/coin";
    // The menu holds this label through CoinsCars; "0" is just the text it starts with.
    menu.CoinsCars = &label(s, "Value", &tag, {20.0f, 0.0f}, {220.0f, 54.0f}, "0", 32.0f, palette::kGold, true);

    auto& select = button(s, "Select", &room, {kWidth * 0.5f, 70.0f}, {300.0f, 84.0f}, "SELECT", palette::kGo, 36.0f);
    // As with Back, the menu handles the choice before the panel is hidden.
    select.onClick.push_back([&menu, &room] {
        menu.MenuSelection("selectcar");
        room.setActive(false);
    });
    menu.SelectBtn = &select.object();
    // Buy has the same position and size as Select, so one of the two has to be hidden at any
    // time. Buy starts hidden, and the menu holds both through SelectBtn and purchase to switch
    // between them.
    auto& buy = button(s, "Buy", &room, {kWidth * 0.5f, 70.0f}, {300.0f, 84.0f}, "BUY", palette::kAction, 36.0f);
    buy.onClick.push_back([&menu] { menu.BuyMethod(); });
    buy.object().setActive(false);
    menu.purchase = &buy.object();
    buildShowroomCard(s, room);
}

// Builds the panel between the showroom and the level map. Its handlers report the choice to the
// menu and then hide this panel.
void buildModePanel(Scene& s, Object& root, MainMenu& menu) {
    Object& mode = panel(s, "Mode", &root, palette::kBackdrop, false);
    topBar(s, mode, "GAME MODE", menu);
    auto& back = button(s, "Back", &mode, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    // The order matters: "backfrommode" resets the car number, and SelectCar then shows the car
    // for that number. Swapped, SelectCar would work with the number from before the reset.
    back.onClick.push_back([&menu, &mode] {
        menu.MenuSelection("backfrommode");
        // Back in the showroom the display must match the car number just reset.
        menu.SelectCar();
        mode.setActive(false);
    });
    // The whole card is the button. The text and the green "LEVELS" strip are laid on top of it as
    // children, placed relative to the card's centre.
    auto& career = button(s, "Career", &mode, {kWidth * 0.5f, 340.0f}, {520.0f, 330.0f}, "", palette::kCard);
    label(s, "Title", &career.object(), {0.0f, 95.0f}, {480.0f, 70.0f}, "CAREER", 54.0f, palette::kGold, true);
    label(s, "Text", &career.object(), {0.0f, 10.0f}, {480.0f, 90.0f}, "Ten sky tracks.\nBeat the clock, open the next.",
          26.0f, palette::kSoftText);
    Object& go = widget(s, "Go", &career.object(), {0.0f, -105.0f}, {260.0f, 70.0f});
    // The strip looks like a button but has no handler, so it lets the touch through to the card
    // beneath it.
    fill(go, palette::kGo, Image::Shape::RoundedPanel, 20.0f).raycastTarget = false;
    label(s, "Label", &go, {0.0f, 0.0f}, {260.0f, 70.0f}, "LEVELS", 32.0f, palette::kText, true);
    career.onClick.push_back([&menu, &mode] {
        menu.MenuSelection("Levels");
        mode.setActive(false);
    });
}

// The tile's name over its number, the best time and the medal under it, in a child of their own
// after the number (child 0) and the lock (child 1); it is hidden while the level is shut.
void addRecordTile(Scene& s, Object& tile, int level) {
    // The child number of this object varies: it is 1 on level 1, which has no lock, and 2 on a
    // plain locked level, and it moves one further when the "Unplayable" cover was added before
    // it. Its name is the steadier way to find it.
    Object& info = widget(s, "Record", &tile, {0.0f, 0.0f}, {170.0f, 160.0f});
    label(s, "Name", &info, {0.0f, 60.0f}, {164.0f, 26.0f}, registeredCourse(level).title, 17.0f, palette::kText, true);
    // The component gets its level at once and its pointers to the time, the medal and the
    // finished mark as those widgets are made below.
    auto& record = info.add<trial::LevelRecordTile>();
    record.level = level;
    Object& strip = widget(s, "Strip", &info, {0.0f, -52.0f}, {156.0f, 36.0f});
    // This strip, the medal and the finished mark lie over the level's button, so they are taken
    // out of touch handling to leave it clickable.
    fill(strip, palette::kDim, Image::Shape::RoundedPanel, 12.0f).raycastTarget = false;
    record.best = &label(s, "Best", &strip, {-14.0f, 0.0f}, {120.0f, 30.0f}, "--:--.--", 20.0f, palette::kText, true);
    Object& medal = widget(s, "Medal", &strip, {56.0f, 0.0f}, {24.0f, 24.0f});
    record.medal = &fill(medal, palette::kQuiet, Image::Shape::Circle);
    record.medal->raycastTarget = false;
    Object& done = widget(s, "Finished", &info, {52.0f, 32.0f}, {70.0f, 24.0f});
    fill(done, palette::kGo, Image::Shape::RoundedPanel, 10.0f).raycastTarget = false;
    label(s, "Text", &done, {0.0f, 0.0f}, {70.0f, 24.0f}, "DONE", 15.0f, palette::kText, true);
    record.finishedMark = &done;
}

// Builds the ten level tiles and the progress strip under them. buildMenuScene fetches this panel
// both as child 3 and by the name "LevelMap", so its place in the build order and its name are
// both relied on. The sound source is needed for the refusal sound of shut tiles.
void buildLevelMap(Scene& s, Object& root, MainMenu& menu, engine::AudioSource& ui) {
    Object& map = panel(s, "LevelMap", &root, palette::kBackdrop, false);
    topBar(s, map, "SELECT LEVEL", menu);
    auto& back = button(s, "Back", &map, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    back.onClick.push_back([&menu, &map] {
        menu.MenuSelection("backfromlevel");
        map.setActive(false);
    });

    auto& locks = map.add<LevelLockImages>();
    // Looked up once and then copied into the click handlers, which still need it after this
    // function has returned.
    const engine::AudioClipRef refused = standardClip("error");
    for (int level = 1; level <= 10; ++level) {
        // Five tiles to a row, counted from zero. Level 7 gives column 6 % 5 = 1 and row 6 / 5 =
        // 1, which places it at x = 240 + 200 = 440 and y = 470 - 190 = 280.
        const int column = (level - 1) % 5, row = (level - 1) / 5;
        const vec2 pos{240.0f + 200.0f * static_cast<float>(column), 470.0f - 190.0f * static_cast<float>(row)};
        // Runs from 0 at level 1 to 1 at level 10, so the tiles blend from kChoice to kAction
        // across the map.
        const float t = static_cast<float>(level - 1) / 9.0f;
        const vec4 tint = glm::mix(palette::kChoice, palette::kAction, t);
        auto& b = button(s, fmt::format("Level{}", level), &map, pos, {170.0f, 160.0f}, "", tint);
        // Child 0 is the number, child 1 the lock that covers the button while the level is shut.
        label(s, "Label", &b.object(), {0.0f, 4.0f}, {160.0f, 80.0f}, std::to_string(level), 60.0f, palette::kText, true);
        // The level is captured by value, because the loop variable changes and is gone by the
        // time of a click.
        b.onClick.push_back([&menu, level] { menu.LevelFunction(level); });
        // Level 1 is open from the start and gets neither a lock nor an entry in locks.levels.
        if (level >= 2) {
            Object& lock = widget(s, "Lock", &b.object(), {0.0f, 0.0f}, {170.0f, 160.0f});
            fill(lock, {0.05f, 0.07f, 0.14f, 0.97f}, Image::Shape::RoundedPanel, 22.0f);
            // A Button takes the touches of the level beneath and answers them with a refusal.
            auto& shut = lock.add<engine::Button>();
            shut.pressedTint = vec4(1.0f);
            // The tile shakes its head as well as saying no, so the refusal reads without sound.
            auto& shake = b.object().add<TileShake>();
            // The shake component sits on the tile, which is the parent of the lock, so number and
            // lock move together. `shake` is a reference to that component, so the handler stays
            // valid after this pass of the loop ends.
            shut.onClick.push_back([&ui, refused, &shake] {
                ui.playOneShot(refused);
                shake.shake();
            });
            Object& icon = widget(s, "Icon", &lock, {0.0f, 6.0f}, {70.0f, 70.0f});
            auto& img = fill(icon, palette::kSoftText, Image::Shape::Rectangle);
            img.texture = "ui/lock";
            // The icon must not take the touch, or a press on the middle of the lock would miss
            // the Button on the cover.
            img.raycastTarget = false;
            // Filled from level 2 on, so entry 0 is level 2 and entry 8 is level 10.
            locks.levels.push_back(&b.object());
        }
        if (courseRefused(level)) {
            // Its course file was refused at start (logged): the tile says so, above any lock,
            // and answers a touch with the refusal.
            Object& notice = widget(s, "Unplayable", &b.object(), {0.0f, 0.0f}, {170.0f, 160.0f});
            fill(notice, {0.30f, 0.06f, 0.08f, 0.97f}, Image::Shape::RoundedPanel, 22.0f);
            auto& shut = notice.add<engine::Button>();
            shut.pressedTint = vec4(1.0f);
            // Just the sound and no shake: TileShake is added together with the lock, and this
            // cover can also appear on level 1, which has none.
            shut.onClick.push_back([&ui, refused] { ui.playOneShot(refused); });
            label(s, "Text", &notice, {0.0f, 0.0f}, {160.0f, 110.0f}, "CANNOT\nBE PLAYED", 24.0f, palette::kText, true);
        }
        // Added last, so that the number and the lock keep their places as child 0 and child 1.
        addRecordTile(s, b.object(), level);
    }

    Object& progress = widget(s, "Progress", &map, {kWidth * 0.5f, 105.0f}, {760.0f, 90.0f});
    fill(progress, palette::kBar, Image::Shape::RoundedPanel, 24.0f);
    label(s, "Caption", &progress, {-250.0f, 0.0f}, {220.0f, 40.0f}, "LEVELS OPEN", 24.0f, palette::kSoftText, true);
    Object& track = widget(s, "Track", &progress, {60.0f, 0.0f}, {380.0f, 24.0f});
    fill(track, {0.02f, 0.03f, 0.08f, 0.9f}, Image::Shape::RoundedPanel, 12.0f);
    // Same place and size as the track and made after it, so a full bar covers the track exactly.
    Object& barObject = widget(s, "Bar", &progress, {60.0f, 0.0f}, {380.0f, 24.0f});
    auto& bar = fill(barObject, palette::kGold, Image::Shape::RoundedPanel, 12.0f);
    // One open level out of ten is 1 / 10 = 0.1, in agreement with the "1" the number label starts
    // with.
    bar.setFillAmount(0.1f);  // level 1 is always open
    locks.Level.push_back(&bar);
    Text& number = label(s, "Number", &progress, {292.0f, 0.0f}, {60.0f, 50.0f}, "1", 34.0f, palette::kGold, true,
                         Text::Alignment::Right);
    // Pushed alongside the bar, so the bar and its number have the same index in Level and
    // LevelNo.
    locks.LevelNo.push_back(&number);
    label(s, "OfTen", &progress, {356.0f, 0.0f}, {60.0f, 50.0f}, "/10", 26.0f, palette::kSoftText, false,
          Text::Alignment::Left);
    Object& medals = widget(s, "Medals", &map, {kWidth - 132.0f, 105.0f}, {220.0f, 60.0f});
    fill(medals, palette::kBar, Image::Shape::RoundedPanel, 20.0f);
    // The tally component keeps a pointer to this label; the text given here is what it shows at
    // first.
    medals.add<trial::MedalTally>().text =
        &label(s, "Count", &medals, {0.0f, 0.0f}, {210.0f, 50.0f}, "MEDALS 0 / 40", 22.0f, palette::kGold, true);
}

// Builds the dialog that asks before leaving. Yes just reports to the menu, while No also hides
// the dialog. The Escape list in buildMenuScene reaches the No button through "Quit/Box/No", so
// these names must stay.
void buildQuitDialog(Scene& s, Object& root, MainMenu& menu) {
    Object& quit = panel(s, "Quit", &root, palette::kDim, false);
    Object& box = widget(s, "Box", &quit, {kWidth * 0.5f, kHeight * 0.5f}, {560.0f, 300.0f});
    fill(box, palette::kPanel, Image::Shape::RoundedPanel, 26.0f);
    label(s, "Title", &box, {0.0f, 80.0f}, {500.0f, 60.0f}, "LEAVE SKYRAMP?", 40.0f, palette::kGold, true);
    label(s, "Text", &box, {0.0f, 20.0f}, {500.0f, 40.0f}, "Your coins and cars are saved.", 24.0f, palette::kSoftText);
    auto& yes = button(s, "Yes", &box, {-120.0f, -80.0f}, {200.0f, 70.0f}, "QUIT", palette::kDanger, 28.0f);
    auto& no = button(s, "No", &box, {120.0f, -80.0f}, {200.0f, 70.0f}, "STAY", palette::kGo, 28.0f);
    yes.onClick.push_back([&menu] { menu.MenuSelection("yes"); });
    no.onClick.push_back([&menu, &quit] {
        menu.MenuSelection("no");
        quit.setActive(false);
    });
}

// Builds the loading panel, which starts hidden. It takes no menu and has no buttons: its moving
// parts are the bar and the percent label, and both are handed to Loading2.
void buildLoading(Scene& s, Object& root) {
    Object& loading = panel(s, "Loading", &root, palette::kBackdrop, false);
    label(s, "Title", &loading, {kWidth * 0.5f, 420.0f}, {800.0f, 100.0f}, "SKYRAMP", 84.0f, palette::kGold, true);
    Object& track = widget(s, "Track", &loading, {kWidth * 0.5f, 300.0f}, {640.0f, 30.0f});
    fill(track, {0.02f, 0.03f, 0.08f, 0.9f}, Image::Shape::RoundedPanel, 15.0f);
    Object& barObject = widget(s, "Bar", &loading, {kWidth * 0.5f, 300.0f}, {640.0f, 30.0f});
    auto& bar = fill(barObject, palette::kAction, Image::Shape::RoundedPanel, 15.0f);
    // Empty at the start, to match the "00%" label below.
    bar.setFillAmount(0.0f);
    Text& percent = label(s, "Percent", &loading, {kWidth * 0.5f, 250.0f}, {200.0f, 50.0f}, "00%", 32.0f, palette::kText, true);
    label(s, "Hint", &loading, {kWidth * 0.5f, 150.0f}, {900.0f, 40.0f},
          "Tip: land on all four wheels to keep your speed.", 24.0f, palette::kSoftText);
    auto& progress = loading.add<Loading2>();
    // Set while the panel is still hidden, so Loading2 has both pointers before the panel is first
    // shown.
    progress.load = &bar;
    progress.Percen = &percent;
}

// Builds the daily gift dialog around a Timer24hrs component, which receives the labels, marks and
// Claim button made here. `home` must already be built, because the dialog is opened by a button
// that lives there.
void buildDailyReward(Scene& s, Object& root, MainMenu& menu, const MenuSceneData& data, engine::AudioSource& ui,
                      Object& home) {
    Object& reward = panel(s, "DailyReward", &root, palette::kDim, false);
    Object& box = widget(s, "Box", &reward, {kWidth * 0.5f, kHeight * 0.5f}, {900.0f, 520.0f});
    fill(box, palette::kPanel, Image::Shape::RoundedPanel, 28.0f);
    label(s, "Title", &box, {0.0f, 210.0f}, {700.0f, 60.0f}, "DAILY REWARD", 46.0f, palette::kGold, true);

    auto& timer = reward.add<Timer24hrs>();
    // The timer and the amounts printed on the cards take their numbers from the same list.
    timer.dayCoins = data.dayCoins;
    for (int day = 1; day <= Timer24hrs::kDays; ++day) {
        // Cards are 150 wide and 170 apart, which leaves a gap of 20. Day 1 is at x = -340, and
        // day 3 is at -340 + 340 = 0, the centre of the box.
        Object& card = widget(s, fmt::format("Day{}", day), &box, {-340.0f + 170.0f * static_cast<float>(day - 1), 70.0f},
                              {150.0f, 170.0f});
        fill(card, {0.96f, 0.94f, 0.88f, 1.0f}, Image::Shape::RoundedPanel, 18.0f);
        Text& name = label(s, "Label", &card, {0.0f, 55.0f}, {140.0f, 40.0f}, fmt::format("DAY {}", day), 28.0f,
                           palette::kInk, true);
        // Despite its name, this list holds the day labels and not buttons. It grows in step with
        // claimedMarks, so day N is entry N - 1 in both.
        timer.buttons.push_back(&name);
        Object& coin = widget(s, "Icon", &card, {0.0f, -5.0f}, {54.0f, 54.0f});
        fill(coin, palette::kGold, Image::Shape::Circle).texture = "ui/coin";
        // A list shorter than the number of days shows 0 on the remaining cards instead of being
        // read past its end: with three entries, day 3 reads index 2 and day 4 shows 0.
        const std::int32_t amount = static_cast<std::size_t>(day) <= data.dayCoins.size() ? data.dayCoins[day - 1] : 0;
        label(s, "Amount", &card, {0.0f, -60.0f}, {140.0f, 40.0f}, std::to_string(amount), 28.0f, palette::kInk, true);
        timer.claimedMarks.push_back(&ui::claimedMark(s, card));
    }
    // The status line and the countdown start empty; their text is left to the timer.
    timer.txt_timer = &label(s, "Status", &box, {0.0f, -60.0f}, {800.0f, 50.0f}, "", 34.0f, palette::kText, true);
    timer.txt_timer1 = &label(s, "Countdown", &box, {0.0f, -105.0f}, {400.0f, 40.0f}, "", 28.0f, palette::kSoftText);

    auto& claim = button(s, "Claim", &box, {-140.0f, -190.0f}, {260.0f, 80.0f}, "CLAIM", palette::kGo, 34.0f);
    const engine::AudioClipRef coins = standardClip("coin");
    // The timer and the sound source are scene components and are captured by reference. The clip
    // is a local variable here, so it is copied.
    claim.onClick.push_back([&timer, &ui, coins] {
        ui.playOneShot(coins);
        timer.ClaimReward();
    });
    timer.Claimbtn = &claim;

    Object& balance = widget(s, "Balance", &box, {200.0f, -190.0f}, {260.0f, 64.0f});
    fill(balance, {0.02f, 0.03f, 0.08f, 0.75f}, Image::Shape::RoundedPanel, 32.0f);
    fill(widget(s, "Icon", &balance, {-95.0f, 0.0f}, {46.0f, 46.0f}), palette::kGold, Image::Shape::Circle).texture = "ui/coin";
    Text& value = label(s, "Value", &balance, {20.0f, 0.0f}, {190.0f, 56.0f}, "0", 32.0f, palette::kGold, true);
    timer.highscoretext = &value;
    // The same label goes to the timer and to the menu's list of balances, so a new balance can
    // reach it from either side.
    menu.totalCoins.push_back(&value);

    auto& close = button(s, "Close", &box, {410.0f, 220.0f}, {64.0f, 64.0f}, "X", palette::kDanger, 30.0f);
    close.object().get<Image>()->shape = Image::Shape::Circle;
    // This handler does not go through the menu, so it plays the click itself before hiding the
    // dialog.
    close.onClick.push_back([&ui, &reward] {
        ui.play();
        reward.setActive(false);
    });
    // The button made in buildHome and this dialog are both called "DailyReward"; searching from
    // `home` finds the button. The result is dereferenced at once, so the button must exist under
    // that name.
    opens(*home.findChild("DailyReward"), reward, ui);
}

// A message box over everything, closed by its button through Close.
Object& messageBox(Scene& s, Object& root, MainMenu& menu, const std::string& name, const std::string& title,
                   const std::string& text, vec4 accent) {
    // The box is created hidden and returned, so the caller can store it where the menu finds it.
    Object& msg = panel(s, name, &root, palette::kDim, false);
    Object& box = widget(s, "Box", &msg, {kWidth * 0.5f, kHeight * 0.5f}, {600.0f, 300.0f});
    fill(box, palette::kPanel, Image::Shape::RoundedPanel, 26.0f);
    // The band's centre is at 110 and half its height is 40, so its upper edge is at 150, level
    // with the top of the 300 high box.
    Object& band = widget(s, "Band", &box, {0.0f, 110.0f}, {600.0f, 80.0f});
    fill(band, accent, Image::Shape::RoundedPanel, 26.0f).raycastTarget = false;
    label(s, "Title", &band, {0.0f, 0.0f}, {560.0f, 60.0f}, title, 38.0f, palette::kText, true);
    label(s, "Text", &box, {0.0f, 10.0f}, {560.0f, 80.0f}, text, 26.0f, palette::kSoftText);
    auto& close = button(s, "Close", &box, {0.0f, -95.0f}, {220.0f, 70.0f}, "OK", palette::kChoice, 30.0f);
    // The message boxes share one Close call without an argument, so the handler does not say
    // which box was open; the menu has to deal with whichever it is.
    close.onClick.push_back([&menu] { menu.Close(); });
    return msg;
}

}  // namespace

// Builds the whole scene in an order the later steps depend on. The stage comes first, then the
// root with the menu and its sounds, because the panel builders write into the menu and capture
// the click source. The panels follow in their fixed child order. Last come the parts that look
// finished panels up by name: Escape, the keyboard and pad control, and the camera gate.
void buildMenuScene(Scene& scene) {
    const MenuSceneData data = readMenuSceneData(gameSection("menu"));

    buildStage(scene);

    Object& root = widget(scene, "MainMenu", nullptr, {0.0f, 0.0f}, {kWidth, kHeight}, {0.0f, 0.0f});
    // Added before any panel, since the builders below store their labels, buttons and cars in it.
    auto& menu = root.add<MainMenu>();
    menu.Carprice = data.Carprice;
    menu.policyUrl = data.policyUrl;
    menu.rateusUrl = data.rateusUrl;
    menu.moreUrl = data.moreUrl;
    menu.adUrl = data.adUrl;
    // The click of every menu button; also the source the interface volume applies to.
    auto& ui = root.add<engine::AudioSource>();
    // The builders capture this source by reference in their click handlers, so it has to stay on
    // the root for as long as the panels exist.
    ui.clip = standardClip("click");
    ui.category = engine::AudioCategory::Interface;
    ui.volume = data.interfaceVolume;

    // The music has an object of its own outside the menu root, so showing and hiding panels does
    // not touch it.
    Object& musicObject = scene.createObject("MenuMusic");
    auto& music = musicObject.add<engine::AudioSource>();
    music.clip = standardClip("music");
    music.loop = true;
    music.playOnEnable = true;
    music.category = engine::AudioCategory::Music;
    music.volume = data.musicVolume;
    // The stored volumes apply from the first frame, before the settings panel is ever opened.
    auto& volumes = root.add<AudioSystemSet>();
    // Set once both sources exist; this component works on the music and the interface sound
    // through these two pointers.
    volumes.MusicClip = &music;
    volumes.UISoundClip = &ui;

    // Children 0..6 in this order: the menu addresses its panels by number.
    buildHome(scene, root, menu);
    buildShowroom(scene, root, menu);
    buildModePanel(scene, root, menu);
    buildLevelMap(scene, root, menu, ui);
    // Child 3 is the level map made on the line above, so this call cannot move ahead of it.
    addLevelMapWatch(scene, root, *root.child(3), menu);
    // Has to be the fifth panel: the layout button is looked up below through child 4.
    buildSettings(scene, root, menu, data, music, ui);
    buildQuitDialog(scene, root, menu);
    buildLoading(scene, root);

    // Children 7 and 8: the garage's and the layout editor's panels, empty until those are
    // built into them. They open over the panel that shows them; hiding it is theirs to decide.
    Object& garagePanel = panel(scene, "Garage", &root, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    Object& layoutPanel = panel(scene, "Layout", &root, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    buildLayoutEditor(scene, layoutPanel, ui);
    Object& home = *root.child(0);
    // The garage button and the garage panel have the same name but different parents. Searching
    // from Home finds the button, and the panel is passed directly.
    opens(*home.findChild("Garage"), garagePanel, ui);
    buildGaragePanel(scene, garagePanel, menu, ui);
    // Child 4 is the settings panel. The path is dereferenced without a test, so buildSettings
    // must have made a "Controls/Layout" button by now.
    opens(*root.child(4)->findChild("Controls/Layout"), layoutPanel, ui);
    buildDailyReward(scene, root, menu, data, ui, home);

    // The menu keeps a pointer to each of the three boxes, so they need no fixed child number and
    // can come after the numbered panels.
    menu.notEnoughMsg = &messageBox(scene, root, menu, "NotEnoughMsg", "NOT ENOUGH COINS",
                                    "Win levels and claim daily gifts\nto earn more coins.", palette::kDanger);
    menu.successMsg = &messageBox(scene, root, menu, "SuccessMsg", "CAR UNLOCKED",
                                  "It is yours. Select it and hit the ramps!", palette::kGo);
    menu.noNetMsg = &messageBox(scene, root, menu, "NoNetMsg", "NO CONNECTION",
                                "The reward could not be loaded.\nPlease try again later.", palette::kQuiet);

    // Comes after the numbered panels, so that whatever it adds to the root leaves children 0 to 8
    // in their places. The level map is found by name here.
    buildCustomTab(scene, root, *root.findChild("LevelMap"), ui);

    // Escape leaves whatever panel is on top through its own back button, as a touch would.
    auto& escape = root.add<EscapeBack>();
    for (const char* path : {"Showroom/Back", "Mode/Back", "LevelMap/Back", "Custom/Back", "Settings/Back", "Settings/Display/Back",
                             "Settings/Keys/Back", "Settings/Ghost/Back", "Quit/Box/No",
                             "Garage/Back", "Layout/Back", "DailyReward/Box/Close", "NotEnoughMsg/Box/Close",
                             "SuccessMsg/Box/Close", "NoNetMsg/Box/Close"}) {
        // A path that finds nothing is skipped without a message, so renaming a panel or its
        // button quietly drops it from the Escape list. For the same reason this loop must run
        // after the panels are built.
        if (Object* back = root.findChild(path)) {
            escape.backButtons.push_back(back);
        }
    }
    // Home has no back button, so its Exit button serves as the fallback.
    escape.fallback = home.findChild("Exit");
    // The keyboard and pad walk the panel on top; left and right change the showroom's car.
    addMenuFocus(root);
    auto& carKeys = root.add<CarKeys>();
    // These are the arrow buttons stored by buildShowroom, so the keys are tied to the same two
    // objects that a touch presses.
    carKeys.previous = menu.left;
    carKeys.next = menu.right;

    // The stage shows only through the showroom, garage and layout panels.
    if (Object* stageCamera = scene.findPath("Stage/MenuCamera")) {
        // Made only when the camera is found; without one there is nothing to switch.
        auto& gate = root.add<StageCameraGate>();
        gate.camera = stageCamera->get<engine::Camera>();
        for (const char* name : {"Showroom", "Garage", "Layout"}) {
            // These three panels are created with a fully transparent background. Another panel
            // that should show the stage needs the same background and its name in this list.
            gate.panels.push_back(root.findChild(name));
        }
    }
}

}  // namespace game
