/*
 * Drives the menu by showing and hiding panels, and keeps the player's choices and purchases.
 * Buttons arrive as command strings or direct calls; the panels are children of this object,
 * reached by fixed index. The chosen car and level are held in carNumber and levelNo, while coins,
 * owned cars and the control mode live in the profile and are read from it when needed. Steps that
 * need a delay run as sequences that show the loading panel first.
 */
#include "game/menu/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/level/ControlMode.h"
#include "game/level/PlayerScript.h"
#include "game/menu/CoinBalance.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameSetup.h"

#include <string>

namespace game {
namespace {

constexpr int kCarCount = 10;
constexpr int kLevelCount = 10;
// Positions among this object's children, so reordering the panels in the scene means changing
// these too.
constexpr std::size_t kHome = 0, kShowroom = 1, kMode = 2, kLevelMap = 3, kSettings = 4, kQuit = 5,
                      kLoading = 6;

void setShown(engine::Object* o, bool shown) {
    if (o != nullptr) {
        o->setActive(shown);
    }
}

}  // namespace

void MainMenu::start() {
    // A menu reached from a paused level must run.
    time().setTimeScale(1.0f);
    // In the same order as pageButtons: the loop pairs address k with button k and hides a button
    // whose address is empty.
    const std::array<const std::string*, 4> urls{&policyUrl, &rateusUrl, &moreUrl, &adUrl};
    for (std::size_t k = 0; k < urls.size(); ++k) {
        if (pageButtons[k] != nullptr && urls[k]->empty()) {
            pageButtons[k]->setActive(false);
        }
    }
    PlayerScript::camView = 0;
    // An advert flag raised in another scene belongs to no menu visit.
    RewardedAd = false;
    RewardedAdfail = false;
    applyControl(ProfileStore::readInt(ProfileKeys::kControl) != 0);
}

void MainMenu::update() {
    // Read before any reward below is paid, so a reward reaches the labels on the next update.
    const std::string balance = std::to_string(ProfileStore::readInt(ProfileKeys::kCoins));
    for (engine::Text* t : totalCoins) {
        if (t != nullptr) {
            t->text = balance;
        }
    }
    if (RewardedAd) {
        ProfileStore::writeInt(ProfileKeys::kCoins, addCoins(ProfileStore::readInt(ProfileKeys::kCoins), 100));
        // Cleared as soon as it is paid; otherwise every frame would add another 100 coins.
        RewardedAd = false;
    }
    if (RewardedAdfail) {
        setShown(noNetMsg, true);
        RewardedAdfail = false;
    }
}

void MainMenu::click() {
    if (auto* source = object().get<engine::AudioSource>()) {
        source->play();
    }
}

void MainMenu::showPanel(std::size_t k, bool shown) { setShown(object().child(k), shown); }

// Every command clicks, including one that matches no branch and does nothing more. Only "play"
// and "exit" hide a panel here, the home panel; the other panel commands just show their target.
void MainMenu::MenuSelection(const std::string& str) {
    click();
    if (str == "backfrommode") {
        showPanel(kShowroom, true);
        carNumber = 1;
    } else if (str == "backfromcar" || str == "settingback" || str == "no") {
        showPanel(kHome, true);
    } else if (str == "setting") {
        showPanel(kSettings, true);
    } else if (str == "selectcar" || str == "backfromlevel") {
        showPanel(kMode, true);
    } else if (str == "Levels") {
        showPanel(kLevelMap, true);
    } else if (str == "play") {
        showPanel(kLoading, true);
        showPanel(kHome, false);
        startSequence(playloading());
    } else if (str == "exit") {
        showPanel(kQuit, true);
        showPanel(kHome, false);
    } else if (str == "yes") {
        engine().app().quit();
    } else if (str == "policy") {
        openPage(policyUrl, "policy");
    } else if (str == "rateus") {
        openPage(rateusUrl, "rateus");
    } else if (str == "more") {
        openPage(moreUrl, "more");
    } else if (str == "ad") {
        openPage(adUrl, "ad");
    }
}

void MainMenu::openPage(const std::string& url, const char* command) {
    // openUrl refuses anything but http and https and never goes through a shell; a refused or
    // missing address is only logged, the player sees nothing.
    if (url.empty()) {
        engine::Log::warn("menu", "'{}' has no web address set", command);
        return;
    }
    engine().app().openUrl(url);
}

void MainMenu::LevelFunction(int LevelName) {
    click();
    // The level map only offers 1..10; anything else (a script, a miswired button) would make
    // the gameplay scene build a level that does not exist.
    if (LevelName < 1 || LevelName > kLevelCount) {
        engine::Log::warn("menu", "LevelFunction: no level {}", LevelName);
        return;
    }
    // Set before the sequence starts, so the choice is in place when the gameplay scene loads.
    levelNo = LevelName;
    startSequence(load_Loading());
}

// Hides every car and light, then shows the one carNumber names, so it can be called from any
// earlier state. With a number out of range it stops after the hiding and no car is shown.
void MainMenu::SelectCar() {
    for (engine::Object* o : car) {
        setShown(o, false);
    }
    for (engine::Object* o : CarLight) {
        setShown(o, false);
    }
    const int n = carNumber;
    if (n < 1 || n > static_cast<int>(car.size())) {
        engine::Log::warn("menu", "SelectCar: no car {}", n);
        return;
    }
    const auto k = static_cast<std::size_t>(n - 1);
    setShown(car[k], true);
    if (k < CarLight.size()) {
        setShown(CarLight[k], true);
    }
    // Set up as for an owned car first; the last block swaps the two buttons when the car still
    // has to be bought.
    setShown(purchase, false);
    setShown(SelectBtn, true);
    const bool owned = carOwned(n);
    if (CoinsCars != nullptr && k < Carprice.size()) {
        CoinsCars->text = owned ? std::string("OWNED") : std::to_string(Carprice[k]);
    }
    if (!owned) {
        setShown(SelectBtn, false);
        setShown(purchase, true);
    }
}

// Car n keeps its flag under car(n - 1), so car 3 reads car(2). Car 1 has no flag and counts as
// owned, as does any number outside 2..10.
bool MainMenu::carOwned(int n) {
    return !(n >= 2 && n <= kCarCount && ProfileStore::readInt(ProfileKeys::car(n - 1)) == 0);
}

void MainMenu::BuyMethod() {
    click();
    const int n = carNumber;
    if (n < 1 || n > static_cast<int>(Carprice.size())) {
        engine::Log::warn("menu", "BuyMethod: no price for car {}", n);
        return;
    }
    const std::int32_t price = Carprice[static_cast<std::size_t>(n - 1)];
    const std::int32_t coins = ProfileStore::readInt(ProfileKeys::kCoins);
    // Having exactly the price is enough; with less, nothing is written and only the message
    // appears.
    if (coins < price) {
        setShown(notEnoughMsg, true);
        return;
    }
    // Widened before the sign change, since negating the lowest 32-bit value would overflow. With
    // 500 coins and a price of 300 this stores 200.
    ProfileStore::writeInt(ProfileKeys::kCoins, addCoins(coins, -static_cast<std::int64_t>(price)));
    setShown(purchase, false);
    setShown(SelectBtn, true);
    setShown(successMsg, true);
    // The same range as in carOwned(): car 1 needs no flag, so none is written for it.
    if (n >= 2 && n <= kCarCount) {
        ProfileStore::writeInt(ProfileKeys::car(n - 1), 1);
    }
    if (CoinsCars != nullptr) {
        CoinsCars->text = "OWNED";
    }
}

void MainMenu::Close() {
    click();
    setShown(successMsg, false);
    setShown(notEnoughMsg, false);
    setShown(noNetMsg, false);
}

void MainMenu::CarNumberIncrease() {
    click();
    int n = carNumber;
    if (n >= 1 && n <= kCarCount) {
        n = n + 1;
    }
    // Wraps round: from car 10 the step gives 11, which becomes 1. A number such as 0 is not
    // stepped, and SelectCar() then logs it.
    if (n == kCarCount + 1) {
        n = 1;
    }
    carNumber = n;
    SelectCar();
}

void MainMenu::CarNumberDecrease() {
    click();
    int n = carNumber;
    if (n >= 1 && n <= kCarCount) {
        n = n - 1;
    }
    // Car 1 steps to 0 and wraps to 10; a carNumber that was already 0 ends at 10 as well.
    if (n == 0) {
        n = kCarCount;
    }
    carNumber = n;
    SelectCar();
}

void MainMenu::ChangeControlbtnz() {
    click();
    // The stored 1 stands for buttons and 0 for the steering wheel; start() takes any value other
    // than 0 as buttons.
    ProfileStore::writeInt(ProfileKeys::kControl, 1);
    applyControl(true);
}

void MainMenu::ChangeControlSteering() {
    click();
    ProfileStore::writeInt(ProfileKeys::kControl, 0);
    applyControl(false);
}

// Sets the mode and both selection marks together, so exactly one mark is on. Storing the choice
// is left to the callers, which lets start() apply it without writing it back.
void MainMenu::applyControl(bool buttons) {
    setControlMode(engine(), buttons ? ControlModeChoice::Buttons : ControlModeChoice::SteeringWheel);
    setShown(steeringselect, !buttons);
    setShown(buttonselect, buttons);
}

void MainMenu::ShowRewrdedAd() {}

engine::Sequence MainMenu::playloading() {
    co_await engine::seconds(0.9);
    showPanel(kLoading, false);
    showPanel(kShowroom, true);
    // Must precede SelectCar(), which reads carNumber to decide what to show; each visit through
    // "play" therefore begins at car 1.
    carNumber = 1;
    SelectCar();
}

engine::Sequence MainMenu::load_Loading() {
    showPanel(kLoading, true);
    // The wait lets the loading panel be seen before the scene change begins.
    co_await engine::seconds(0.6);
    engine().scenes().loadScene(kGameplayScene);
}

}  // namespace game
