// VehicleSelection: the garage: its five panels, paint and rims, upgrades, and the suspension and
// tyres of the car shown in the showroom (MainMenu::carNumber).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/garage/PanelTouches.h"

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Object;
class Slider;
class Text;
class WheelCollider;
}  // namespace engine

namespace vehicle {
class CarController;
}

namespace game {

struct UpgradeKind;

// Sits on the garage panel with an AudioSource for its two clips. Every list indexed by car holds
// car n at n - 1; an operation for a car number outside the lists, or with a field the scene left
// empty, skips what it cannot reach.
class VehicleSelection : public engine::Component {
public:
    // What the garage last applied to one car's model (made and filled by the scene, one per car).
    struct CarSettingother {
        float F_WheelScale = 1.0f;       // last front wheel scale applied, factor
        float F_SuspensionValue = 0.0f;  // last front suspension distance applied, m
        float R_WheelScale = 1.0f;       // last rear wheel scale applied, factor
        float R_SuspensionValue = 0.0f;  // last rear suspension distance applied, m
        std::vector<engine::Object*> F_Wheels;  // the two front wheel models, [0] and [1]
        std::vector<engine::Object*> R_Wheels;  // the two rear wheel models
        std::vector<engine::Object*> AllWeals;  // all four wheel models (kept for the scene; no operation reads it)
        std::vector<engine::WheelCollider*> F_Colliders;  // the two front wheel colliders (radius follows the tyre size)
        std::vector<engine::WheelCollider*> R_Colliders;  // the two rear wheel colliders
        std::vector<engine::Object*> totalwheels;  // every wheel object (kept for the scene; no operation reads it)
    };

    // Scene data, in the order the garage's design lists it.
    engine::Slider* F_Suspension = nullptr;  // front suspension distance, m
    engine::Slider* F_WheelScale = nullptr;  // front wheel scale, factor
    engine::Slider* R_Suspension = nullptr;  // rear suspension distance, m
    engine::Slider* R_WheelScale = nullptr;  // rear wheel scale, factor
    engine::Object* bodyColorPanal = nullptr;   // body paint panel (Animation with "specs", "specsBack")
    engine::Object* diskColorPanal = nullptr;   // rim paint panel
    engine::Object* upgradePanal = nullptr;     // upgrades; child 0 holds the four rows (level label 0, price label 1)
    engine::Object* suspensionPanal = nullptr;  // suspension and tyres
    engine::Object* rimtexPanal = nullptr;      // rim styles
    engine::Text* youHave = nullptr;            // the balance, "$" + coins
    engine::Object* left = nullptr;             // hidden while a panel is open (the showroom's arrows)
    engine::Object* right = nullptr;
    std::vector<std::shared_ptr<engine::Material>> bodyMat;  // body material of car n at n - 1 (10)
    std::vector<std::shared_ptr<engine::Material>> tireMat;  // rim material of car n at n - 1 and of style s at s (10, >= 7)
    engine::AudioClipRef upgrade;  // played when a level is bought
    engine::AudioClipRef error;    // played when a purchase is refused
    engine::Object* diskGlow = nullptr;  // highlight of the open panel's button
    engine::Object* upgradeGlow = nullptr;
    engine::Object* bodyGlow = nullptr;
    engine::Object* suspensionGlow = nullptr;
    engine::Object* RimtexGlow = nullptr;
    std::vector<CarSettingother> My_cars;          // car n at n - 1 (10)
    std::vector<vehicle::CarController*> Cars;     // the controller of showroom car n at n - 1 (10)
    // The colors "default" gives back: body emission and rim color of car n at n - 1 (10 each);
    // rimDefault[s] for s = 0..6 is also rim style s's default color.
    std::vector<glm::vec4> bodyDefault;
    std::vector<glm::vec4> rimDefault;

    // Before the first frame: car 1 owned, the balance shown, the four sliders set from the profile
    // (a key never stored leaves the slider as built). Restoring stores nothing.
    void start() override;
    // Every frame: the slider values the player moved into the profile, where the car in play
    // reads them; a slider never moved stores nothing, so the car in play keeps its design.
    void update() override;

    // The five panel buttons: each opens its panel ("specs") and closes any other at once, or
    // closes its own open panel ("specsBack"), which takes no touches while it slides out.
    void BodyColor();
    void DiskColor();
    void Upgrade();
    void Suspension();
    void Rimtexture();

    // All four sliders to their minimum values (each notifies, so the car follows).
    void SetMinimalValues();
    void Customize();
    // The moved sliders' values into the profile, as every frame does.
    void PLay();

    // Body paint by color name (exact, case-sensitive); "default" gives the car its own paint back.
    void ChangeColor(const std::string& color);
    // Rim paint by color name: the selected car's rim material and the stored style's.
    void ChangeColorDisk(const std::string& color);
    // The stored rim style's material back to that style's default color.
    void rimdefaultcolor();
    // Stores the rim style named ("one" .. "seven", "default") and shows it on every active selector.
    void changeRim_tyre(const std::string& num__);

    // Buys one level of a kind for the selected car, or plays the refusal.
    void EngineUpgrade();
    void NitroUpgrade();
    void HandlingUpgrade();
    void SpeedUpgrade();

    // Slider handlers: each reads its own slider and applies it to the selected car's model.
    void Set_Front_Suspension();
    void Set_Rear_Suspension();
    void Set_Front_tyres();
    void Set_Rear_tyres();
    void F_SetColliders();
    void R_SetColliders();

private:
    struct PanelSet;
    void switchPanel(int which);
    void buy(const UpgradeKind& kind);
    void refuse();
    void showBalance();
    CarSettingother* selectedRecord();
    vehicle::CarController* selectedController();
    void setSuspension(bool front, float distance);
    void setTyres(bool front);
    void setColliders(bool front);

    bool bodyFlag = true;  // each: true while its panel is closed, so the next press opens it
    bool diskFlag = true;
    bool upgradeFlag = true;
    bool suspensionFlag = true;
    bool rimtexFlag = true;
    // Which sliders the player (or a garage operation) moved since the garage started.
    struct MovedSliders {
        bool frontSuspension = false;
        bool rearSuspension = false;
        bool frontTyres = false;
        bool rearTyres = false;
    };
    MovedSliders moved_;
    std::array<PanelTouches, 5> panelTouches_;  // per panel, in switchPanel's order
    bool restoring_ = false;  // set while start() puts the stored values back
    [[maybe_unused]] int num = 0;  // kept with the garage's fields; no operation uses it
};

}  // namespace game
