// The showroom's card: the name and bars follow the car on the turntable and its upgrades, and
// the price tag's coin goes once the car is owned.
#include "MenuTestSupport.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ShowroomCard.h"
#include "game/profile/ProfileStore.h"
#include "game/settings/GarageSettings.h"

#include <gtest/gtest.h>

using game::MainMenu;
using menutest::MenuWorld;
using game::ProfileStore;

namespace {

float barLength(MenuWorld& w, const char* bar) {
    return w.at(std::string("MainMenu/Showroom/Card/") + bar).transform().localScale().x;
}

}  // namespace

TEST(ShowroomCard, NameAndBarsFollowTheCarAndTheCoinGoesForAnOwnedCar) {
    MenuWorld w;
    w.enterMenu();
    w.menu().MenuSelection("play");
    w.seconds(1.0);
    const game::GarageSettings garage = game::garageSettings();
    struct Case {
        int car;
        const char* name;
        bool owned;
    };
    for (const Case c : {Case{1, "HATCHBACK", true}, Case{2, "SEDAN", false}, Case{3, "PICKUP", false}}) {
        while (MainMenu::carNumber != c.car) {
            w.click("MainMenu/Showroom/Right");
        }
        w.host.runFrames(1);
        EXPECT_EQ(w.text("MainMenu/Showroom/Card/Name"), c.name);
        const game::CarSpecBars& base = garage.specs[static_cast<std::size_t>(c.car - 1)];
        EXPECT_FLOAT_EQ(barLength(w, "Top"), base.top) << c.car;
        EXPECT_FLOAT_EQ(barLength(w, "Accel"), base.accel) << c.car;
        EXPECT_FLOAT_EQ(barLength(w, "Handle"), base.handle) << c.car;
        EXPECT_FLOAT_EQ(barLength(w, "Grip"), base.grip) << c.car;
        EXPECT_EQ(w.shown("MainMenu/Showroom/Price/Icon"), !c.owned) << c.car;
    }
    // Cars 2 and 3 have different sheets, so a stale card would have shown.
    ASSERT_NE(garage.specs[1].grip, garage.specs[2].grip);

    // Bought speed levels lengthen the top-speed bar by the upgrade's own share per level.
    ProfileStore::writeInt("LvlSpeed2", 5);
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(barLength(w, "Top"), garage.specs[2].top * (1.0f + 5.0f * garage.upgradeSteps.speed));
    EXPECT_FLOAT_EQ(barLength(w, "Grip"), garage.specs[2].grip);
}

// The card stands whole between the top bar and the right arrow: the showroom's bar and the
// garage's, which covers the showroom with one of its own.
TEST(ShowroomCard, StandsClearOfTheTopBarsAndTheArrow) {
    MenuWorld w;
    w.enterMenu();
    w.host.runFrames(1);
    auto corners = [&](const std::string& path) {
        return w.at(path).get<engine::RectTransform>()->worldCorners();  // bottom-left, top-left, top-right, bottom-right
    };
    const auto card = corners("MainMenu/Showroom/Card");
    for (const char* bar : {"MainMenu/Showroom/TopBar", "MainMenu/Garage/TopBar"}) {
        EXPECT_LT(card[1].y, corners(bar)[0].y) << bar;
    }
    const auto arrow = corners("MainMenu/Showroom/Right");
    EXPECT_GT(card[0].y, arrow[1].y) << "the card's bottom stays above the arrow it overhangs";
    EXPECT_LT(card[2].x, 1280.0f);
}
