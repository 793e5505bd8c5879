/*
 * Runs the garage screen for the car picked by MainMenu::carNumber: panels, paint, rim styles,
 * upgrades, suspension and tyres, with the profile as the lasting record. Slider movement reaches
 * the Set_ handlers, which change the showroom car and mark the slider as moved. PLay(), called
 * each frame, then writes the marked sliders to the profile. start() must raise restoring_ around
 * its own slider changes so that the same handlers apply the values without marking or storing
 * them. Purchases and rim styles skip that path and write to the profile at once.
 */
#include "game/garage/VehicleSelection.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/CarPaint.h"
#include "game/garage/GarageTables.h"
#include "game/garage/Rim_selector.h"
#include "game/menu/CoinBalance.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <array>
#include <optional>

namespace game {
namespace {

// The sign is tested before the cast, because -1 cast to size_t would become a huge index. A bad
// index gives null, which callers treat as nothing to do.
template <typename T>
T* at(std::vector<T*>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

std::shared_ptr<engine::Material> materialAt(const std::vector<std::shared_ptr<engine::Material>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

// An empty optional marks a bad index, since any vec4, even all zeros, could be a real color.
std::optional<glm::vec4> colorAt(const std::vector<glm::vec4>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(index)];
}

void show(engine::Object* o, bool shown) {
    if (o != nullptr) {
        o->setActive(shown);
    }
}

void play(engine::Object* panel, const char* clip) {
    if (panel == nullptr) {
        return;
    }
    if (auto* animation = panel->get<engine::Animation>()) {
        animation->play(clip);
    }
}

void setText(engine::Object* row, std::size_t child, const std::string& text) {
    engine::Object* o = row != nullptr ? row->child(child) : nullptr;
    if (auto* t = o != nullptr ? o->get<engine::Text>() : nullptr) {
        t->text = text;
    }
}

// Without the moved test, the scene's own slider position would be stored as if it had been
// chosen.
void storeSlider(std::string_view key, const engine::Slider* slider, bool moved) {
    if (slider != nullptr && moved) {
        ProfileStore::writeFloat(key, slider->value());
    }
}

// Puts a slider at its stored value; a key the garage never stored leaves the scene's value.
void restoreSlider(engine::Slider* slider, std::string_view key) {
    if (slider != nullptr && ProfileStore::contains(key)) {
        slider->setValue(ProfileStore::readFloat(key));
    }
}

// Turns the 1-based car number into a list index: car 1 gives 0, and car 0 gives -1, which the
// lookup helpers reject.
int selectedIndex() { return MainMenu::carNumber - 1; }

}  // namespace

// One panel with its button highlight and closed flag. The flag is a pointer so that switchPanel()
// can flip the component's own member through a const table.
struct VehicleSelection::PanelSet {
    engine::Object* panel;
    engine::Object* glow;
    bool* flag;
};

void VehicleSelection::start() {
    // Index 0 is car 1. buy() demands exactly 1 under this key, so the first car can be upgraded
    // even on a fresh profile.
    ProfileStore::writeInt(ProfileKeys::car(0), 1);
    showBalance();
    // Restoring moves the showroom car as a drag would, but is not the player's choice: it stores
    // nothing, so a garage opened and closed leaves every car in play as it was.
    restoring_ = true;
    restoreSlider(F_Suspension, ProfileKeys::kFrontSuspension);
    restoreSlider(R_Suspension, ProfileKeys::kRearSuspension);
    restoreSlider(F_WheelScale, ProfileKeys::kFrontSize);
    restoreSlider(R_WheelScale, ProfileKeys::kRearSize);
    restoring_ = false;
}

void VehicleSelection::update() { PLay(); }

void VehicleSelection::PLay() {
    storeSlider(ProfileKeys::kFrontSuspension, F_Suspension, moved_.frontSuspension);
    storeSlider(ProfileKeys::kRearSuspension, R_Suspension, moved_.rearSuspension);
    storeSlider(ProfileKeys::kFrontSize, F_WheelScale, moved_.frontTyres);
    storeSlider(ProfileKeys::kRearSize, R_WheelScale, moved_.rearTyres);
}

void VehicleSelection::showBalance() {
    if (youHave != nullptr) {
        youHave->text = "$" + std::to_string(ProfileStore::readInt(ProfileKeys::kCoins));
    }
}

// ---- Panels -------------------------------------------------------------------------------------

void VehicleSelection::switchPanel(int which) {
    // The row order is a contract: the button methods pass these positions as which, and
    // panelTouches_ uses the same index. A new panel needs a row here, a larger array in both
    // places and its own button method.
    const std::array<PanelSet, 5> sets{{
        {bodyColorPanal, bodyGlow, &bodyFlag},
        {diskColorPanal, diskGlow, &diskFlag},
        {upgradePanal, upgradeGlow, &upgradeFlag},
        {suspensionPanal, suspensionGlow, &suspensionFlag},
        {rimtexPanal, RimtexGlow, &rimtexFlag},
    }};
    // Marking the other panels closed makes their next press open them. Otherwise that press would
    // take the closing branch on a hidden panel.
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (static_cast<int>(k) != which) {
            show(sets[k].glow, false);
            *sets[k].flag = true;
        }
    }
    show(left, false);
    show(right, false);
    // This also deactivates a panel closed earlier by its own button, which was left active after
    // sliding out.
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (static_cast<int>(k) != which) {
            show(sets[k].panel, false);
        }
    }
    const PanelSet& p = sets[static_cast<std::size_t>(which)];
    PanelTouches& touches = panelTouches_[static_cast<std::size_t>(which)];
    if (*p.flag) {
        *p.flag = false;
        // Undoes the mute left by an earlier close, so the reopened panel takes touches again.
        touches.restore();
        show(p.panel, true);
        show(p.glow, true);
        play(p.panel, "specs");
        return;
    }
    // Closing: the panel slides out with its own clip and stays active, but takes no touches.
    *p.flag = true;
    touches.mute(p.panel);
    show(p.glow, false);
    play(p.panel, "specsBack");
    show(left, true);
    show(right, true);
}

void VehicleSelection::BodyColor() { switchPanel(0); }
void VehicleSelection::DiskColor() { switchPanel(1); }
void VehicleSelection::Upgrade() { switchPanel(2); }
void VehicleSelection::Suspension() { switchPanel(3); }
void VehicleSelection::Rimtexture() { switchPanel(4); }

// ---- Sliders ------------------------------------------------------------------------------------

void VehicleSelection::SetMinimalValues() {
    // These changes happen with restoring_ false, so the handlers they trigger count them as moves
    // and PLay() stores the minimum values.
    for (engine::Slider* s : {F_Suspension, R_Suspension, R_WheelScale, F_WheelScale}) {
        if (s != nullptr) {
            s->setValue(s->minValue());
        }
    }
}

void VehicleSelection::Customize() {
    for (engine::Slider* s : {F_Suspension, R_Suspension, F_WheelScale, R_WheelScale}) {
        if (s != nullptr) {
            s->setValue(s->minValue());
        }
    }
}

// ---- Paint and rims -----------------------------------------------------------------------------

void VehicleSelection::ChangeColor(const std::string& color) {
    const int n = selectedIndex();
    // "default" is looked up per car, while other names come from a palette shared by all cars. An
    // unknown name yields no color and the method returns without touching the material.
    const std::optional<glm::vec4> c = color == "default" ? colorAt(bodyDefault, n) : bodyPaintColor(color);
    const std::shared_ptr<engine::Material> m = materialAt(bodyMat, n);
    if (!c || m == nullptr) {
        return;
    }
    m->setColor("_EmissionColor", *c);
    rememberBodyPaint(n, *c);
}

void VehicleSelection::ChangeColorDisk(const std::string& color) {
    const int n = selectedIndex();
    const std::optional<glm::vec4> c = color == "default" ? colorAt(rimDefault, n) : rimPaintColor(color);
    if (!c || n < 0 || n >= kGarageCarCount) {
        return;
    }
    // tireMat serves two meanings, by car index and by rim style. With car 3 selected and style 5
    // stored, entries 2 and 5 are both painted and both remembered.
    if (const auto own = materialAt(tireMat, n)) {
        own->setColor(*c);
        rememberRimPaint(n, *c);
    }
    const int s = ProfileStore::readInt(ProfileKeys::kRim);
    if (const auto style = materialAt(tireMat, s)) {
        style->setColor(*c);
        rememberRimPaint(s, *c);
    }
}

void VehicleSelection::rimdefaultcolor() {
    const int s = ProfileStore::readInt(ProfileKeys::kRim);
    // tireMat also holds entries for cars, so it can be longer than the list of styles. This check
    // keeps a stored number past the styles from resetting a car's entry.
    if (s < 0 || s >= kRimStyles) {
        return;
    }
    const std::optional<glm::vec4> c = colorAt(rimDefault, s);
    if (const auto m = materialAt(tireMat, s); m != nullptr && c) {
        m->setColor(*c);
        rememberRimPaint(s, *c);
    }
}

void VehicleSelection::changeRim_tyre(const std::string& num__) {
    const std::optional<int> s = rimStyleNumber(num__);
    if (!s) {
        return;
    }
    // Stored before the loop because updaterims() is handed no style number.
    ProfileStore::writeInt(ProfileKeys::kRim, *s);
    for (Rim_selector* selector : scene().findComponents<Rim_selector>()) {
        selector->updaterims();
    }
}

// ---- Upgrades -----------------------------------------------------------------------------------

void VehicleSelection::EngineUpgrade() { buy(kUpgradeKinds[0]); }
void VehicleSelection::NitroUpgrade() { buy(kUpgradeKinds[1]); }
void VehicleSelection::HandlingUpgrade() { buy(kUpgradeKinds[2]); }
void VehicleSelection::SpeedUpgrade() { buy(kUpgradeKinds[3]); }

// All refusals come before the first write, so a refused purchase leaves coins, price and level
// untouched. The checks run in order: car owned, level below the maximum, enough coins.
void VehicleSelection::buy(const UpgradeKind& kind) {
    const int n = selectedIndex();
    if (ProfileStore::readInt(ProfileKeys::car(n)) != 1) {
        refuse();
        return;
    }
    const std::string levelKey = ProfileKeys::upgradeLevel(kind.upgrade, n);
    const std::int32_t level = ProfileStore::readInt(levelKey);
    if (level >= kMaxUpgradeLevel || level < 0) {  // a hand-edited level outside 0..10 buys nothing
        refuse();
        return;
    }
    const std::string priceKey = ProfileKeys::upgradePrice(kind.upgrade, n);
    const std::int32_t coins = ProfileStore::readInt(ProfileKeys::kCoins);
    const std::int32_t price = ProfileStore::readInt(priceKey);
    // Having exactly the price is enough and leaves a balance of 0.
    if (coins < price) {
        refuse();
        return;
    }
    // Wide arithmetic: a hand-edited price must never wrap the balance or the next price round.
    const std::int32_t newPrice = addCoins(price, kUpgradePriceStep);
    const std::int32_t newLevel = level + 1;
    // The price is widened before it is negated, since negating the lowest 32-bit value would
    // overflow.
    ProfileStore::writeInt(ProfileKeys::kCoins, addCoins(coins, -static_cast<std::int64_t>(price)));
    ProfileStore::writeInt(priceKey, newPrice);
    ProfileStore::writeInt(levelKey, newLevel);
    // The purchase is already stored here, so a missing panel, row or label only loses the text
    // update.
    engine::Object* rows = upgradePanal != nullptr ? upgradePanal->child(0) : nullptr;
    engine::Object* row = rows != nullptr ? rows->child(static_cast<std::size_t>(kind.row)) : nullptr;
    setText(row, 0, "Lvl " + std::to_string(newLevel));
    // Buying from level 3 shows "Lvl 4" and the raised price; buying from 9 shows "Lvl 10" and
    // "Max".
    setText(row, 1, newLevel == kMaxUpgradeLevel ? std::string("Max") : "$" + std::to_string(newPrice));
    // Reads the coins back from the profile, so it has to follow the write above.
    showBalance();
    if (auto* source = object().get<engine::AudioSource>()) {
        source->playOneShot(upgrade);
    }
}

void VehicleSelection::refuse() {
    if (auto* source = object().get<engine::AudioSource>()) {
        source->playOneShot(error);
    }
}

// ---- Suspension and tyres -----------------------------------------------------------------------

VehicleSelection::CarSettingother* VehicleSelection::selectedRecord() {
    const int n = selectedIndex();
    // The pointer leads into My_cars itself, so it must not be kept across a change in that
    // vector's size.
    return n >= 0 && static_cast<std::size_t>(n) < My_cars.size() ? &My_cars[static_cast<std::size_t>(n)] : nullptr;
}

vehicle::CarController* VehicleSelection::selectedController() { return at(Cars, selectedIndex()); }

// The distance is recorded before the controller is looked up, so a car without a controller still
// keeps it in its record.
void VehicleSelection::setSuspension(bool front, float distance) {
    CarSettingother* rec = selectedRecord();
    if (rec == nullptr) {
        return;
    }
    (front ? rec->F_SuspensionValue : rec->R_SuspensionValue) = distance;
    vehicle::CarController* ctrl = selectedController();
    if (ctrl == nullptr) {
        return;
    }
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
    for (std::size_t w : front ? std::array<std::size_t, 2>{0, 1} : std::array<std::size_t, 2>{2, 3}) {
        if (engine::WheelCollider* wheel = ctrl->wheels[w]) {
            wheel->setSuspensionDistance(front ? rec->F_SuspensionValue : rec->R_SuspensionValue);
        }
    }
}

void VehicleSelection::Set_Front_Suspension() {
    if (F_Suspension != nullptr) {
        // The flag only ever goes up: a restore leaves it as it was, and a later restore cannot
        // clear a real move.
        moved_.frontSuspension = moved_.frontSuspension || !restoring_;
        setSuspension(true, F_Suspension->value());
    }
}

void VehicleSelection::Set_Rear_Suspension() {
    if (R_Suspension != nullptr) {
        moved_.rearSuspension = moved_.rearSuspension || !restoring_;
        setSuspension(false, R_Suspension->value());
    }
}

// Scales the wheel models, then refits the colliders, so the physics radius follows the visible
// tyre. Without a slider or a record it returns before marking the move.
void VehicleSelection::setTyres(bool front) {
    engine::Slider* slider = front ? F_WheelScale : R_WheelScale;
    CarSettingother* rec = selectedRecord();
    if (slider == nullptr || rec == nullptr) {
        return;
    }
    bool& moved = front ? moved_.frontTyres : moved_.rearTyres;
    moved = moved || !restoring_;
    // A reference, so the assignment below updates the car's record as well as feeding the loop.
    float& scale = front ? rec->F_WheelScale : rec->R_WheelScale;
    scale = slider->value();
    for (engine::Object* wheel : front ? rec->F_Wheels : rec->R_Wheels) {
        if (wheel != nullptr) {
            wheel->transform().setLocalScale(glm::vec3(scale));
        }
    }
    setColliders(front);
}

void VehicleSelection::Set_Front_tyres() { setTyres(true); }
void VehicleSelection::Set_Rear_tyres() { setTyres(false); }

void VehicleSelection::setColliders(bool front) {
    const engine::Slider* slider = front ? F_WheelScale : R_WheelScale;
    if (slider == nullptr) {
        return;
    }
    // The radius functions take the 1-based car number, not the list index used elsewhere here.
    const int car = MainMenu::carNumber;
    const std::optional<float> r = front ? frontColliderRadius(car, slider->value()) : rearColliderRadius(car, slider->value());
    if (!r) {
        return;
    }
    if (CarSettingother* rec = selectedRecord()) {
        for (engine::WheelCollider* c : front ? rec->F_Colliders : rec->R_Colliders) {
            if (c != nullptr) {
                c->setRadius(*r);
            }
        }
    }
    // The radius is written here because PLay() stores only slider values. On a front tyre drag
    // the radius is stored at once and the scale at the next PLay().
    if (!restoring_) {
        ProfileStore::writeFloat(front ? ProfileKeys::kFrontCollider : ProfileKeys::kRearCollider, *r);
    }
}

// Called directly, these two refit and store the radius from the current slider value without
// rescaling the wheels or marking the slider as moved.
void VehicleSelection::F_SetColliders() { setColliders(true); }
void VehicleSelection::R_SetColliders() { setColliders(false); }

}  // namespace game
