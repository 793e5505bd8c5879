// The garage panel of the menu scene: a top bar over the showroom's, five panel buttons along the
// bottom, and the five panels that slide in from the right. The car on display is the showroom's.
#include "game/scenes/GarageScene.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "game/content/StandardClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/content/CarModels.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/CarPaint.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageStance.h"
#include "game/garage/GarageTables.h"
#include "game/garage/Rim_selector.h"
#include "game/garage/VehicleSelection.h"
#include "game/menu/MainMenu.h"
#include "game/settings/CarTable.h"
#include "game/settings/GarageSettings.h"
#include "game/scenes/RimPictures.h"
#include "game/scenes/UiKit.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSettings.h"

#include <fmt/format.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec2;
using glm::vec3;
using glm::vec4;

using ui::kHeight;
using ui::kWidth;
// Where an open panel rests and where it waits off screen, px (its center).
constexpr vec3 kPanelShown{1050.0f, 400.0f, 0.0f};
// The panel is 430 px wide, so at x = 1560 its left edge waits at 1345. Widening kPanelSize moves
// that edge left by half the increase, and it has to stay beyond kWidth or the waiting panel
// shows.
constexpr vec3 kPanelHidden{1560.0f, 400.0f, 0.0f};
constexpr vec2 kPanelSize{430.0f, 400.0f};
constexpr float kSlideSeconds = 0.3f;

// The garage's buttons have tighter corners than the other screens'.
constexpr float kButtonCorner = 18.0f;

using ui::fill;
using ui::label;
using ui::widget;

engine::Button& button(Scene& s, const std::string& name, Object* parent, vec2 pos, vec2 size, const std::string& caption,
                       vec4 face, float fontSize) {
    return ui::button(s, name, parent, pos, size, caption, face, fontSize, kButtonCorner);
}

// Searches the standard clips by name and takes the first match. An unknown name logs a warning
// and gives null, so whoever plays the result must allow for a null clip.
engine::AudioClipRef standardClip(std::string_view name) {
    for (const engine::AudioClipRef& clip : standardClips()) {
        if (clip != nullptr && clip->name() == name) {
            return clip;
        }
    }
    engine::Log::warn("garage", "no clip named '{}'", name);
    return nullptr;
}

// A color swatch's face: the paint at full opacity (some table alphas are 0; the emission ignores them).
vec4 swatch(vec4 c) { return {c.r, c.g, c.b, 1.0f}; }

// Dark text on light paint, light text on dark.
vec4 inkOn(vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f ? palette::kInk : palette::kText; }

// A panel that slides in from the right edge ("specs") and back out ("specsBack").
Object& slidingPanel(Scene& s, Object& garage, const std::string& name) {
    Object& p = widget(s, name, &garage, {kPanelHidden.x, kPanelHidden.y}, kPanelSize);
    fill(p, palette::kPanel, Image::Shape::RoundedPanel, 22.0f);
    auto& animation = p.add<engine::Animation>();
    // The two clips mirror each other: each starts where the other ends and both last
    // kSlideSeconds, so playing one after the other leaves no jump.
    engine::AnimationClip in("specs");
    in.position("", {{0.0f, kPanelHidden}, {kSlideSeconds, kPanelShown}});
    animation.addClip(std::move(in));
    engine::AnimationClip out("specsBack");
    out.position("", {{0.0f, kPanelShown}, {kSlideSeconds, kPanelHidden}});
    animation.addClip(std::move(out));
    // The panel begins inactive as well as off screen, so the five panels, which share one resting
    // place, are not all up at the start.
    p.setActive(false);
    return p;
}

void panelTitle(Scene& s, Object& panel, const std::string& title) {
    // The offset is from the panel's center: 400 / 2 - 32 puts the title 168 px above it, the same
    // height in each panel.
    label(s, "Title", &panel, {0.0f, kPanelSize.y * 0.5f - 32.0f}, {400.0f, 44.0f}, title, 30.0f, palette::kGold, true);
}

// A grid of color buttons, one per name, each passing its name to `paint`.
void swatches(Scene& s, Object& panel, const std::vector<std::pair<std::string, vec4>>& colors,
              engine::AudioSource& click, std::function<void(const std::string&)> paint) {
    // Four columns, filled row by row from the top left. Entry 5 lands in column 1, row 1, at x =
    // -150 + 100 = -50 and y = 100 - 88 = 12.
    for (std::size_t k = 0; k < colors.size(); ++k) {
        const std::string& name = colors[k].first;  // named, not bound: a lambda captures it (clang)
        const vec4& c = colors[k].second;
        const float x = -150.0f + 100.0f * static_cast<float>(k % 4);
        const float y = 100.0f - 88.0f * static_cast<float>(k / 4);
        // "default" has no paint of its own to show, so it gets a neutral face and the caption
        // STOCK instead of a name label. Its name still goes to `paint` like the others.
        const bool stock = name == "default";
        auto& b = button(s, name, &panel, {x, y}, {88.0f, 74.0f}, stock ? "STOCK" : "", stock ? palette::kQuiet : swatch(c), 17.0f);
        if (!stock) {
            label(s, "Name", &b.object(), {0.0f, -24.0f}, {88.0f, 22.0f}, name, 15.0f, inkOn(c), true);
        }
        // `paint` and `name` are copied because the color list is a temporary of the caller and is
        // gone before the first press. `click` is held by reference and must live as long as the
        // buttons.
        b.onClick.push_back([&click, paint, name] {
            click.play();
            paint(name);
        });
    }
}

// Pairs each name with its color from `lookUp`, in the order given, which is also the order of the
// swatches on the panel.
std::vector<std::pair<std::string, vec4>> table(const std::vector<std::string>& names,
                                                std::optional<vec4> (*lookUp)(std::string_view)) {
    std::vector<std::pair<std::string, vec4>> out;
    for (const std::string& n : names) {
        // A name the lookup does not know becomes mid grey rather than being dropped, so the grid
        // keeps its places and the button still works.
        out.emplace_back(n, lookUp(n).value_or(vec4(0.5f)));
    }
    return out;
}

// Each entry serves three times: as the key for the color lookup, as the button's object name and
// as the argument of the paint call. The order is the grid order, so with eleven names "default"
// (index 10) sits in the third row at x = 50, y = -76.
const std::vector<std::string> kPaintNames{"red", "blue", "green", "yellow", "orange", "teal",
                                           "purple", "olive", "maroon", "grey", "default"};

void buildRimStyles(Scene& s, Object& panel, VehicleSelection& vs, engine::AudioSource& click) {
    // These are both the buttons' object names and the arguments of changeRim_tyre. If kRimStyles
    // grows, add a name too: an entry left out would be a null pointer, which cannot be made into
    // a std::string.
    static constexpr std::array<const char*, kRimStyles> kNames{"one", "two", "three", "four", "five", "six", "seven"};
    for (int k = 0; k < kRimStyles; ++k) {
        // Two columns: even styles go left, odd ones right, and each pair moves down 75 px. Style
        // 6 is alone in the last row at x = -102, y = 105 - 225 = -120.
        const float x = k % 2 == 0 ? -102.0f : 102.0f;
        const float y = 105.0f - 75.0f * static_cast<float>(k / 2);
        // The number shown to the player counts from 1, while the style's name and picture are
        // looked up from 0.
        const std::string caption = fmt::format("{}  {}", k + 1, rimStyleName(k));
        auto& b = button(s, kNames[static_cast<std::size_t>(k)], &panel, {x, y}, {196.0f, 64.0f}, caption, palette::kCard, 19.0f);
        ui::addRimPicture(s, b.object(), k);
        const std::string name = kNames[static_cast<std::size_t>(k)];
        b.onClick.push_back([&click, &vs, name] {
            click.play();
            vs.changeRim_tyre(name);
        });
    }
}

// The upgrade panel: child 0 holds the four rows (level label, price label, buy button, caption);
// child 1 holds the ten cars' data sheets.
Object& buildUpgrades(Scene& s, Object& panel, VehicleSelection& vs, const GarageSettings& data) {
    // Made before the data sheets so that it becomes child 0 of the panel and "Specs" child 1.
    Object& rows = widget(s, "Rows", &panel, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Indexed by UpgradeKind::row, so the order here must follow the rows: 0 engine, 1 nitro, 2
    // handling, 3 speed. A mismatch would make a BUY button purchase another row's upgrade.
    static constexpr std::array<void (VehicleSelection::*)(), 4> kBuy{
        &VehicleSelection::EngineUpgrade, &VehicleSelection::NitroUpgrade, &VehicleSelection::HandlingUpgrade,
        &VehicleSelection::SpeedUpgrade};
    for (const UpgradeKind& kind : kUpgradeKinds) {
        // The row number also sets the height: row 0 is at y = 125 and row 3 at 125 - 150 = -25,
        // which leaves the lower part of the panel to the data sheets.
        const float y = 125.0f - 50.0f * static_cast<float>(kind.row);
        Object& row = widget(s, std::string(ProfileKeys::upgradeName(kind.upgrade)), &rows, {0.0f, y}, {400.0f, 44.0f});
        fill(row, palette::kCard, Image::Shape::RoundedPanel, 12.0f).raycastTarget = false;
        // The creation order gives the child order: level 0, price 1, buy 2, title 3. The title is
        // made last although it stands leftmost. "Lvl 0" and "$0" are only starting texts.
        label(s, "Level", &row, {-10.0f, 0.0f}, {90.0f, 40.0f}, "Lvl 0", 22.0f, palette::kText, true);
        label(s, "Price", &row, {80.0f, 0.0f}, {90.0f, 40.0f}, "$0", 22.0f, palette::kGold, true);
        auto& buy = button(s, "Buy", &row, {160.0f, 0.0f}, {70.0f, 40.0f}, "BUY", palette::kGo, 20.0f);
        const auto op = kBuy[static_cast<std::size_t>(kind.row)];
        // Unlike the swatches, a purchase button plays no interface click; the selection has its
        // own upgrade and error clips for the outcome.
        buy.onClick.push_back([&vs, op] { (vs.*op)(); });
        label(s, "Title", &row, {-130.0f, 0.0f}, {130.0f, 40.0f}, std::string(kind.title), 20.0f, palette::kSoftText, true,
              Text::Alignment::Left);
    }

    Object& specs = widget(s, "Specs", &panel, {0.0f, -120.0f}, {400.0f, 140.0f});
    fill(specs, palette::kTrack, Image::Shape::RoundedPanel, 14.0f).raycastTarget = false;
    static constexpr std::array<const char*, 4> kBars{"Top", "Handle", "Accel", "Grip"};
    static constexpr std::array<const char*, 4> kBarTitles{"TOP SPEED", "HANDLING", "ACCELERATION", "GRIP"};
    // Cars count from 1 in the object names but from 0 in the data: sheet "Car1" reads specs[0]
    // and gets carNumb 0.
    for (int car = 1; car <= kGarageCarCount; ++car) {
        // The sheets are added in car order, so child k belongs to car k + 1. wireTabs picks the
        // sheet to show by that position; another child placed among them would shift the choice.
        Object& sheet = widget(s, fmt::format("Car{}", car), &specs, {0.0f, 0.0f}, {400.0f, 140.0f});
        auto& cs = sheet.add<CarSpecs>();
        const CarSpecBars& bars = data.specs[static_cast<std::size_t>(car - 1)];
        std::array<Object*, 4> barObjects{};
        for (std::size_t b = 0; b < kBars.size(); ++b) {
            const float y = 48.0f - 32.0f * static_cast<float>(b);
            label(s, std::string(kBars[b]) + "Title", &sheet, {-115.0f, y}, {150.0f, 26.0f}, kBarTitles[b], 17.0f,
                  palette::kSoftText, true, Text::Alignment::Left);
            // The pivot {0, 0.5} makes x = -30 the left edge, so the track runs from -30 to 190,
            // just right of a title that ends at -115 + 75 = -40.
            Object& track = widget(s, std::string(kBars[b]) + "Track", &sheet, {-30.0f, y}, {220.0f, 14.0f}, {0.0f, 0.5f});
            fill(track, palette::kCard, Image::Shape::RoundedPanel, 7.0f).raycastTarget = false;
            // The bar has the track's place and size and is made after it, so it draws on top. Its
            // left pivot keeps the left end still when its length changes.
            Object& bar = widget(s, kBars[b], &sheet, {-30.0f, y}, {220.0f, 14.0f}, {0.0f, 0.5f});
            fill(bar, palette::kAction, Image::Shape::RoundedPanel, 7.0f).raycastTarget = false;
            barObjects[b] = &bar;
        }
        // The indices follow the order of kBars; reordering those names means changing these four
        // lines and kBarTitles as well.
        cs.top = barObjects[0];
        cs.handle = barObjects[1];
        cs.accel = barObjects[2];
        cs.grip = barObjects[3];
        cs.topValue = bars.top;
        cs.handleValue = bars.handle;
        cs.accelValue = bars.accel;
        cs.gripValue = bars.grip;
        cs.steps = data.upgradeSteps;
        // All the sheets point at the same four rows, so the rows can hold the figures of only one
        // car at a time.
        cs.upgradePannal = &rows;
        cs.carNumb = car - 1;
        cs.vs = &vs;
        // Only the first car's sheet is active at the start; the upgrade tab makes the choice
        // again on each press.
        sheet.setActive(car == 1);
    }
    return specs;
}

// One slider of the suspension panel with its caption and a readout of its value.
engine::Slider& tuningSlider(Scene& s, Object& panel, const std::string& name, const std::string& caption, float y,
                             const SliderRange& range, const char* format) {
    label(s, name + "Title", &panel, {-90.0f, y + 26.0f}, {220.0f, 28.0f}, caption, 19.0f, palette::kSoftText, true,
          Text::Alignment::Left);
    // The readout is seeded with range.start, the value the slider is built with, so the two agree
    // before the first move. fmt::runtime is needed because the format arrives as an argument and
    // cannot be checked at compile time.
    Text& readout = label(s, name + "Value", &panel, {130.0f, y + 26.0f}, {120.0f, 28.0f},
                          fmt::format(fmt::runtime(format), range.start), 19.0f, palette::kGold, true, Text::Alignment::Right);
    Object& o = widget(s, name, &panel, {0.0f, y}, {360.0f, 30.0f});
    fill(o, palette::kTrack, Image::Shape::RoundedPanel, 10.0f);
    auto& slider = o.add<engine::Slider>(range.min, range.max, range.start);
    slider.fillColor = palette::kChoice;
    // The handler keeps its own copy of the format, so it does not depend on how long the caller's
    // characters last.
    const std::string f = format;
    // Holds the readout by reference, which works while label and slider live and die with the
    // same panel.
    slider.onValueChanged.push_back([&readout, f](float v) { readout.text = fmt::format(fmt::runtime(f), v); });
    return slider;
}

// Gives each showroom car what the garage works on: the shared materials, a Rim_selector with the
// seven rim styles on every wheel, and wheel colliders with a controller whose suspension the
// sliders set. The controller only holds values here: its body is kinematic and has no shape, so
// the turntable keeps turning the car; GarageStance shows the ride height those values give.
void fitShowroomCars(Scene& s, MainMenu& menu, VehicleSelection& vs) {
    const std::vector<vehicle::CarSettings> tuning = loadCarTable();
    static constexpr std::array<const char*, 4> kWheels{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    static constexpr std::array<const char*, 4> kColliders{"WheelColliderFL", "WheelColliderFR", "WheelColliderRL",
                                                           "WheelColliderRR"};
    // Stops at the shorter of the showroom's list and the garage's car count. The body materials
    // are indexed with the same i, so there must be one for each car visited.
    for (std::size_t i = 0; i < menu.car.size() && i < static_cast<std::size_t>(kGarageCarCount); ++i) {
        Object* car = menu.car[i];
        VehicleSelection::CarSettingother rec;
        vehicle::CarController* ctrl = nullptr;
        if (car != nullptr) {
            if (Object* body = car->findChild("Body")) {
                if (auto* r = body->get<engine::MeshRenderer>(); r != nullptr && !r->materials.empty()) {
                    // Replaces only the first material slot with this car's shared paint material,
                    // so a change to that material shows on the body at once; the other slots stay
                    // as the model set them.
                    r->materials[0] = vs.bodyMat[i];
                }
            }
            // A car beyond the end of the table gets default settings instead of reading past the
            // vector.
            const vehicle::CarSettings settings =
                i < tuning.size() ? tuning[i] : vehicle::CarSettings{};
            const CarDimensions d = carDimensions(static_cast<int>(i));
            // Each style's mesh is made once per car, to that car's wheel size, and shared by its
            // wheels: seven meshes for 28 rim objects.
            std::array<std::shared_ptr<engine::Mesh>, kRimStyles> rimMeshes;
            for (int st = 0; st < kRimStyles; ++st) {
                rimMeshes[static_cast<std::size_t>(st)] = rimModel(st, d.wheelRadius, d.wheelWidth);
            }
            std::array<engine::WheelCollider*, 4> colliders{};
            for (std::size_t w = 0; w < 4; ++w) {
                Object* wheel = car->findChild(kWheels[w]);
                // A model without this wheel is skipped: its collider entry stays null and the
                // wheel lists get shorter, so a position in those lists is not always the wheel
                // number.
                if (wheel == nullptr) {
                    continue;
                }
                if (Object* single = wheel->findChild("Rim")) {
                    single->setActive(false);  // replaced by the seven styles below
                }
                // The rims are added as Rim0 to Rim6, so the child position equals the style
                // number. Each takes the material of its style, not of its car, so one rim
                // material serves that style on every car.
                Object& holder = s.createObject("Rims", wheel);
                for (int st = 0; st < kRimStyles; ++st) {
                    Object& rim = s.createObject("Rim" + std::to_string(st), &holder);
                    rim.add<engine::MeshRenderer>(rimMeshes[static_cast<std::size_t>(st)], vs.tireMat[static_cast<std::size_t>(st)]);
                }
                holder.add<Rim_selector>().VC = &vs;
                (w < 2 ? rec.F_Wheels : rec.R_Wheels).push_back(wheel);
                // Both lists get the same wheels in the order front left, front right, rear left,
                // rear right; wheels 0 and 1 also count as front, 2 and 3 as rear.
                rec.AllWeals.push_back(wheel);
                rec.totalwheels.push_back(wheel);

                // The collider hangs on the car beside the wheel, not under it, so turning or
                // scaling the visible wheel does not move or scale the collider. Its place comes
                // from the settings' wheel mount.
                Object& c = s.createObject(kColliders[w], car);
                c.transform().setLocalPosition(settings.wheelMount(static_cast<int>(w)));
                auto& collider = c.add<engine::WheelCollider>();
                collider.setRadius(settings.wheelRadius);
                collider.setSuspensionDistance(settings.suspensionDistance);
                colliders[w] = &collider;
                (w < 2 ? rec.F_Colliders : rec.R_Colliders).push_back(&collider);
            }
            auto& rigidbody = car->add<engine::Rigidbody>(settings.mass);
            rigidbody.setKinematic(true);
            rigidbody.setUseGravity(false);
            ctrl = &car->add<vehicle::CarController>();
            ctrl->settings = settings;
            ctrl->wheels = colliders;
            ctrl->inputSource = vehicle::InputSource::Script;
            // Front and rear start from the same designed distance; the two sliders can then move
            // them apart.
            rec.F_SuspensionValue = rec.R_SuspensionValue = settings.suspensionDistance;
            auto& stance = car->add<GarageStance>();
            // The stance gets the visible parts and the colliders. A body or wheel the model lacks
            // is passed on as null.
            stance.body = car->findChild("Body");
            for (std::size_t w = 0; w < 4; ++w) {
                stance.wheels[w] = car->findChild(kWheels[w]);
            }
            stance.colliders = colliders;
            // The designed values are stored apart from the colliders, so a reference remains
            // after the sliders have changed the colliders' own values.
            stance.designedSuspension = settings.suspensionDistance;
            stance.designedRadius = settings.wheelRadius;
        }
        // Runs for a null car too, which adds an empty record and a null controller. Skipping it
        // would shift the later cars, and index i would no longer mean the same car in menu.car,
        // My_cars and Cars.
        vs.My_cars.push_back(std::move(rec));
        vs.Cars.push_back(ctrl);
    }
}

// The top bar covers the showroom's, whose back button would leave to the mode panel.
void buildGarageTopBar(Scene& s, Object& garage, VehicleSelection& vs) {
    // The center lies 45 px below the top edge, half the bar's 90 px, so the bar sits flush with
    // the top of the screen.
    Object& bar = widget(s, "TopBar", &garage, {kWidth * 0.5f, kHeight - 45.0f}, {kWidth, 90.0f});
    fill(bar, palette::kBackdrop, Image::Shape::Rectangle);
    label(s, "Title", &bar, {0.0f, 0.0f}, {600.0f, 70.0f}, "GARAGE", 40.0f, palette::kText, true);
    // The garage's own balance: it reads "$" + coins and changes with a purchase here, so it is
    // not one of the menu's coin displays.
    Object& coins = widget(s, "Wallet", &garage, {kWidth - 150.0f, kHeight - 45.0f}, {230.0f, 56.0f});
    fill(coins, {0.02f, 0.03f, 0.08f, 0.9f}, Image::Shape::RoundedPanel, 28.0f);
    vs.youHave = &label(s, "YouHave", &coins, {0.0f, 0.0f}, {210.0f, 50.0f}, "$0", 30.0f, palette::kGold, true);
}

// One panel button along the bottom: what it opens and the glow that marks it open.
struct Tab {
    const char* name;
    const char* caption;
    void (VehicleSelection::*op)();
    // The address of the selection's field, not the glow itself: the list is made before buildTabs
    // creates the glows, which are then written through this pointer.
    Object** glow;
};
using TabList = std::array<Tab, 5>;

// Each entry points into `vs`, so the selection must outlive every copy of the list, including the
// one the back button keeps.
TabList tabsOf(VehicleSelection& vs) {
    return {{
        {"BodyPaint", "BODY PAINT", &VehicleSelection::BodyColor, &vs.bodyGlow},
        {"RimPaint", "RIM PAINT", &VehicleSelection::DiskColor, &vs.diskGlow},
        {"RimStyle", "RIM STYLE", &VehicleSelection::Rimtexture, &vs.RimtexGlow},
        {"Upgrade", "UPGRADES", &VehicleSelection::Upgrade, &vs.upgradeGlow},
        {"Suspension", "SUSPENSION", &VehicleSelection::Suspension, &vs.suspensionGlow},
    }};
}

// The panel buttons along the bottom, over the showroom's price and select buttons.
std::array<engine::Button*, 5> buildTabs(Scene& s, Object& garage, const TabList& tabList) {
    Object& tabs = widget(s, "Tabs", &garage, {kWidth * 0.5f, 95.0f}, {kWidth, 190.0f});
    // The backdrop keeps its raycast target, unlike the decorative fills, so a press between the
    // tabs stops here instead of reaching the showroom's buttons beneath.
    fill(tabs, palette::kBackdrop, Image::Shape::Rectangle);
    std::array<engine::Button*, 5> tabButtons{};
    for (std::size_t k = 0; k < tabList.size(); ++k) {
        // Five buttons 240 px apart, centered: x runs -480, -240, 0, 240, 480, and the 220 px
        // width leaves 20 px gaps.
        auto& b = button(s, tabList[k].name, &tabs, {-480.0f + 240.0f * static_cast<float>(k), 0.0f}, {220.0f, 80.0f},
                         tabList[k].caption, palette::kChoice, 24.0f);
        Object& glow = widget(s, "Glow", &b.object(), {0.0f, -52.0f}, {200.0f, 10.0f});
        fill(glow, palette::kGold, Image::Shape::RoundedPanel, 5.0f).raycastTarget = false;
        // Off means the panel is closed. The back button reads this state to find what is still
        // open, so the glow must change together with its panel.
        glow.setActive(false);
        *tabList[k].glow = &glow;
        // Kept in the order of the tab list, since wireTabs pairs the two arrays by index.
        tabButtons[k] = &b;
    }
    return tabButtons;
}

void buildSuspensionPanel(Scene& s, Object& suspension, VehicleSelection& vs, const GarageSettings& data,
                          engine::AudioSource& click) {
    panelTitle(s, suspension, "SUSPENSION & TYRES");
    vs.F_Suspension = &tuningSlider(s, suspension, "FrontSuspension", "FRONT SUSPENSION", 100.0f, data.suspension, "{:.2f} m");
    vs.R_Suspension = &tuningSlider(s, suspension, "RearSuspension", "REAR SUSPENSION", 25.0f, data.suspension, "{:.2f} m");
    vs.F_WheelScale = &tuningSlider(s, suspension, "FrontTyres", "FRONT TYRES", -50.0f, data.wheelScale, "x{:.2f}");
    vs.R_WheelScale = &tuningSlider(s, suspension, "RearTyres", "REAR TYRES", -125.0f, data.wheelScale, "x{:.2f}");
    // The setters are connected after all four slider pointers are stored. They take no argument,
    // so the value passed in is dropped; the readout's handler, added in tuningSlider, comes
    // before them in the list.
    vs.F_Suspension->onValueChanged.push_back([&vs](float) { vs.Set_Front_Suspension(); });
    vs.R_Suspension->onValueChanged.push_back([&vs](float) { vs.Set_Rear_Suspension(); });
    vs.F_WheelScale->onValueChanged.push_back([&vs](float) { vs.Set_Front_tyres(); });
    vs.R_WheelScale->onValueChanged.push_back([&vs](float) { vs.Set_Rear_tyres(); });
    auto& stock = button(s, "Stock", &suspension, {0.0f, -168.0f}, {220.0f, 44.0f}, "LOWEST / STOCK TYRES", palette::kQuiet, 16.0f);
    stock.onClick.push_back([&click, &vs] {
        click.play();
        vs.Customize();
    });
}

// The five sliding panels; returns the upgrade panel's data sheets.
Object& buildSlidingPanels(Scene& s, Object& garage, VehicleSelection& vs, const GarageSettings& data,
                           engine::AudioSource& click) {
    Object& body = slidingPanel(s, garage, "BodyPaintPanel");
    panelTitle(s, body, "BODY PAINT");
    // Body and rims offer the same names but look them up in separate color tables, so a swatch
    // called "red" may differ between the two panels.
    swatches(s, body, table(kPaintNames, &bodyPaintColor), click, [&vs](const std::string& n) { vs.ChangeColor(n); });
    vs.bodyColorPanal = &body;

    Object& rims = slidingPanel(s, garage, "RimPaintPanel");
    panelTitle(s, rims, "RIM PAINT");
    swatches(s, rims, table(kPaintNames, &rimPaintColor), click, [&vs](const std::string& n) { vs.ChangeColorDisk(n); });
    vs.diskColorPanal = &rims;

    Object& style = slidingPanel(s, garage, "RimStylePanel");
    panelTitle(s, style, "RIM STYLE");
    buildRimStyles(s, style, vs, click);
    vs.rimtexPanal = &style;

    Object& upgrades = slidingPanel(s, garage, "UpgradePanel");
    // Built before the title, unlike in the other panels: the rows and data sheets must be
    // children 0 and 1 of the panel.
    Object& specs = buildUpgrades(s, upgrades, vs, data);
    panelTitle(s, upgrades, "UPGRADES");
    vs.upgradePanal = &upgrades;

    Object& suspension = slidingPanel(s, garage, "SuspensionPanel");
    buildSuspensionPanel(s, suspension, vs, data, click);
    vs.suspensionPanal = &suspension;
    return specs;
}

// The data sheet of the car on display is the one that shows (and refreshes the rows)
// when the upgrade panel opens; the arrows that change the car are hidden while it is open.
void wireTabs(const TabList& tabList, const std::array<engine::Button*, 5>& tabButtons, VehicleSelection& vs,
              Object& specs, engine::AudioSource& click) {
    for (std::size_t k = 0; k < tabList.size(); ++k) {
        const auto op = tabList[k].op;
        // Comparing the method rather than an index keeps this right if the tabs are reordered.
        const bool upgradeTab = op == &VehicleSelection::Upgrade;
        tabButtons[k]->onClick.push_back([&click, &vs, &specs, op, upgradeTab] {
            click.play();
            if (upgradeTab) {
                // The sheet is chosen before the panel's method runs, so the right one is in place
                // when the panel opens. With carNumber 3, child 2 becomes active and the rest
                // inactive.
                for (std::size_t c = 0; c < specs.childCount(); ++c) {
                    specs.child(c)->setActive(static_cast<int>(c) + 1 == MainMenu::carNumber);
                }
            }
            (vs.*op)();
        });
    }
}

// The garage opens over the showroom stage (its car, the arrows); it leaves back to home.
void wireEntryAndExit(Scene& s, Object& garage, MainMenu& menu, VehicleSelection& vs, const TabList& tabList,
                      engine::AudioSource& sounds, engine::AudioSource& click) {
    // Home and showroom are found by position, children 0 and 1 of the menu root, so both must
    // exist by now and keep those places. A missing one stays null and is skipped at each use.
    Object* root = garage.parent();
    Object* home = root != nullptr ? root->child(0) : nullptr;
    Object* showroom = root != nullptr ? root->child(1) : nullptr;
    if (Object* opener = home != nullptr ? home->findChild("Garage") : nullptr) {
        if (auto* b = opener->get<engine::Button>()) {
            // Added to the button's handlers without replacing them. It swaps home for the
            // showroom and selects a car, but does not itself activate the garage panel.
            b->onClick.push_back([&menu, &sounds, &click, home, showroom] {
                sounds.volume = click.volume;  // the player's interface volume, as the menu's click has it
                // Brings a number the garage has no car for back to 1, before SelectCar uses it: 0
                // or kGarageCarCount + 1 both become 1.
                if (MainMenu::carNumber < 1 || MainMenu::carNumber > kGarageCarCount) {
                    MainMenu::carNumber = 1;
                }
                if (home != nullptr) home->setActive(false);
                if (showroom != nullptr) showroom->setActive(true);
                menu.SelectCar();
            });
        }
    }
    auto& back = button(s, "Back", &garage, {95.0f, kHeight - 45.0f}, {150.0f, 56.0f}, "BACK", palette::kQuiet, 24.0f);
    // The tab list is captured by value because the caller's list is a local that ends with
    // buildGaragePanel.
    back.onClick.push_back([&click, &vs, &garage, home, showroom, tabList] {
        click.play();
        // An open panel is closed through its own button, so the arrows come back and its flag
        // is right for the next visit.
        for (const Tab& t : tabList) {
            if (*t.glow != nullptr && (*t.glow)->activeSelf()) {
                (vs.*t.op)();
            }
        }
        garage.setActive(false);
        if (showroom != nullptr) showroom->setActive(false);
        if (home != nullptr) home->setActive(true);
    });
}

}  // namespace

void buildGaragePanel(Scene& s, Object& garage, MainMenu& menu, engine::AudioSource& click) {
    // Lives only for this call. The builders copy the values they need out of it, and no button
    // handler may keep a reference to it.
    const GarageSettings data = garageSettings();
    CarPaint& paint = CarPaint::of(s.engine());

    auto& vs = garage.add<VehicleSelection>();
    auto& sounds = garage.add<engine::AudioSource>();
    sounds.category = engine::AudioCategory::Effects;  // the purchase chimes follow the effects volume
    vs.upgrade = standardClip("upgrade");
    vs.error = standardClip("error");
    // The materials must be in place before fitShowroomCars, which indexes both lists while it
    // dresses the cars.
    vs.bodyMat = paint.bodyMaterials();
    vs.tireMat = paint.rimMaterials();
    vs.bodyDefault.assign(data.bodyDefault.begin(), data.bodyDefault.end());
    vs.rimDefault.assign(data.rimDefault.begin(), data.rimDefault.end());
    vs.left = menu.left;
    vs.right = menu.right;

    buildGarageTopBar(s, garage, vs);
    const TabList tabList = tabsOf(vs);
    // The tabs are made before the panels, which gives wireTabs its buttons and makes the panels
    // draw over the bar where they overlap.
    const std::array<engine::Button*, 5> tabButtons = buildTabs(s, garage, tabList);
    Object& specs = buildSlidingPanels(s, garage, vs, data, click);
    wireTabs(tabList, tabButtons, vs, specs, click);
    fitShowroomCars(s, menu, vs);
    wireEntryAndExit(s, garage, menu, vs, tabList, sounds, click);
}

}  // namespace game
