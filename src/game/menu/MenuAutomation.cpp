#include "game/menu/MenuAutomation.h"

#include "engine/core/Automation.h"
#include "game/menu/AudioSystem.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Timer24hrs.h"

namespace game {

void registerMenuAutomation(engine::Automation& a) {
    a.addOperation<MainMenu>("MainMenu", "MenuSelection", &MainMenu::MenuSelection);
    a.addOperation<MainMenu>("MainMenu", "LevelFunction", &MainMenu::LevelFunction);
    a.addOperation<MainMenu>("MainMenu", "SelectCar", &MainMenu::SelectCar);
    a.addOperation<MainMenu>("MainMenu", "BuyMethod", &MainMenu::BuyMethod);
    a.addOperation<MainMenu>("MainMenu", "Close", &MainMenu::Close);
    a.addOperation<MainMenu>("MainMenu", "CarNumberIncrease", &MainMenu::CarNumberIncrease);
    a.addOperation<MainMenu>("MainMenu", "CarNumberDecrease", &MainMenu::CarNumberDecrease);
    a.addOperation<MainMenu>("MainMenu", "ChangeControlbtnz", &MainMenu::ChangeControlbtnz);
    a.addOperation<MainMenu>("MainMenu", "ChangeControlSteering", &MainMenu::ChangeControlSteering);
    a.addOperation<MainMenu>("MainMenu", "ShowRewrdedAd", &MainMenu::ShowRewrdedAd);
    a.addOperation<Timer24hrs>("Timer24hrs", "ClaimReward", &Timer24hrs::ClaimReward);
    a.addOperation<AudioSystem>("AudioSystem", "Button", &AudioSystem::Button);
}

}  // namespace game
