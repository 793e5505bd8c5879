// MainMenu: the menu scene's controller; also holds the level and car chosen for play.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

// Sits on the menu's root object, whose children 0..6 are the panels (home, showroom, mode,
// level map, settings, quit dialog, loading). Buttons drive it with text commands and the
// showroom, purchase and control-mode operations below; every one of those clicks first.
class MainMenu : public engine::Component {
public:
    // Carried across scenes for the whole process.
    static inline std::int32_t levelNo = 0;    // selected level, 1..10 (0 until one is chosen)
    static inline std::int32_t carNumber = 0;  // selected car, 1..10 (0 until the showroom opens)
    static inline bool RewardedAd = false;     // an advert reward was earned
    static inline bool RewardedAdfail = false; // an advert reward failed

    // Scene data, wired by the menu builder.
    std::vector<engine::Object*> car;           // showroom car models; element n-1 is car n (10)
    std::vector<engine::Object*> CarLight;      // one light per car, same indexing (10)
    engine::Object* left = nullptr;             // previous-car arrow (never touched here)
    engine::Object* right = nullptr;            // next-car arrow (never touched here)
    engine::Object* SelectBtn = nullptr;        // shown for a car the player owns
    engine::Object* purchase = nullptr;         // buy button, shown for a car not owned
    engine::Text* CoinsCars = nullptr;          // price of the car on display, coins
    std::vector<engine::Text*> totalCoins;      // every coin display of the menu
    engine::Object* notEnoughMsg = nullptr;     // message box: the coins do not suffice
    engine::Object* successMsg = nullptr;       // message box: the purchase went through
    engine::Object* noNetMsg = nullptr;         // message box: no connection (failed advert)
    std::vector<std::int32_t> Carprice;         // price of car n at element n-1, coins >= 0 (10)
    engine::Object* steeringselect = nullptr;   // mark shown while the steering wheel is chosen
    engine::Object* buttonselect = nullptr;     // mark shown while on-screen buttons are chosen

    // The four pages the menu links to; only http and https addresses are ever opened.
    std::string policyUrl;  // privacy policy ("policy")
    std::string rateusUrl;  // the game's own store page ("rateus")
    std::string moreUrl;    // the maker's page ("more")
    std::string adUrl;      // the advertised game's store page ("ad")
    // The buttons of those four pages, in the same order; a button whose address is empty is
    // hidden at start, so no button leads nowhere.
    std::array<engine::Object*, 4> pageButtons{};

    // Before the first frame: time scale 1, camera-view counter 0, advert flags cleared, the
    // stored control mode applied.
    void start() override;
    // Every frame: refreshes every coin display, then pays an earned advert reward and shows a
    // failed one's message.
    void update() override;

    // The menu command table (exact, case-sensitive); anything else only clicks.
    void MenuSelection(const std::string& str);
    // Records the level (1..10) and loads the gameplay scene 0.6 s later.
    void LevelFunction(int LevelName);
    // Shows car carNumber with its price ("OWNED" once it is the player's) and the select or buy button.
    void SelectCar();
    // Car n (1..10) is the player's: the first always, the others once bought.
    static bool carOwned(int n);
    // Buys car carNumber if the balance covers its price.
    void BuyMethod();
    // Hides the three message boxes.
    void Close();
    // Step carNumber with wrap-around (10 -> 1, 1 -> 10), then SelectCar.
    void CarNumberIncrease();
    void CarNumberDecrease();
    // Choose on-screen buttons / the steering wheel for driving, stored under "control".
    void ChangeControlbtnz();
    void ChangeControlSteering();
    // No advert service is part of the game.
    void ShowRewrdedAd();

private:
    engine::Sequence playloading();
    engine::Sequence load_Loading();
    void click();
    void showPanel(std::size_t k, bool shown);
    void applyControl(bool buttons);
    void openPage(const std::string& url, const char* command);
};

}  // namespace game
