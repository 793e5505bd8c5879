// CarSpecs: one car's data sheet in the garage: four fixed bars and that car's upgrade levels and prices.
#pragma once

#include "engine/core/Component.h"
#include "game/settings/GarageSettings.h"

namespace engine {
class Object;
}

namespace game {

class VehicleSelection;

class CarSpecs : public engine::Component {
public:
    // Scene data.
    engine::Object* top = nullptr;     // bar of top speed, stretched along its x axis
    engine::Object* handle = nullptr;  // bar of handling
    engine::Object* accel = nullptr;   // bar of acceleration
    engine::Object* grip = nullptr;    // bar of grip
    // Holds one row per upgrade kind at the kind's row number: level label (child 0), price
    // label (child 1).
    engine::Object* upgradePannal = nullptr;
    int carNumb = 0;           // key suffix of the car this panel describes: car number - 1, 0..9
    float topValue = 1.0f;     // length of each bar before upgrades, share of the full bar (x scale), 0..1
    float handleValue = 1.0f;
    float accelValue = 1.0f;
    float gripValue = 1.0f;
    UpgradeSteps steps;        // how much each bought level grows its bars
    VehicleSelection* vs = nullptr;  // the garage

    // Each activation: the bars and this car's labels, then vs's PLay.
    void onEnable() override;
    // Every frame: the bars follow the levels bought while the sheet is up.
    void update() override;

private:
    void stretchBars();
};

}  // namespace game
