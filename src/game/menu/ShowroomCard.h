// ShowroomCard: the showroom's card for the car on the turntable: its name, its four bars and the coin beside a price.
#pragma once

#include "engine/core/Component.h"
#include "game/settings/GarageSettings.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class ShowroomCard : public engine::Component {
public:
    // Scene data.
    engine::Text* name = nullptr;
    std::array<engine::Object*, 4> bars{};  // top speed, acceleration, handling, grip; stretched along x
    engine::Object* priceCoin = nullptr;    // the coin of the price tag, hidden once the car is owned
    std::vector<std::string> names;         // car n's name at n - 1
    std::vector<CarSpecBars> specs;         // car n's bars before upgrades at n - 1
    UpgradeSteps steps;

    // Every frame: follows MainMenu::carNumber and the car's bought upgrades.
    void update() override;
    // The bar lengths shown for car n, in the order of `bars`.
    std::array<float, 4> barsFor(int n) const;
};

}  // namespace game
