// The garage on the real menu scene: start-up, panels, paint, rims, upgrades, car data sheets
// and the suspension and tyre sliders.
#include "GarageTestSupport.h"

#include "engine/animation/Animation.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/Rim_selector.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <array>
#include <limits>
#include <vector>

using game::MainMenu;
using game::ProfileStore;
using garagetest::bytes;
using garagetest::expectColor;
using garagetest::GarageWorld;

namespace {

constexpr const char* kGarage = "MainMenu/Garage";

// Tells which way a panel last moved: "specs" slides it in, "specsBack" slides it out. A closing
// panel stays active for a while, so its active flag alone cannot tell open from closing.
std::string clipOf(GarageWorld& w, const std::string& panel) {
    return w.at(std::string(kGarage) + "/" + panel).get<engine::Animation>()->currentClip();
}

}  // namespace

TEST(VehicleSelection, FirstOpeningOnAFreshProfile) {
    GarageWorld w;
    w.enterMenu();
    // Profile keys count cars from zero, so "car0" is car 1's ownership flag. It is absent until
    // the garage opens and stores 1 there, which makes the first car the player's own.
    EXPECT_FALSE(ProfileStore::contains("car0"));
    // click returns the path of the object that took the click, so equal paths show that the
    // button itself received it.
    EXPECT_EQ(w.click("MainMenu/Home/Garage"), "MainMenu/Home/Garage");
    w.host.runFrames(1);
    EXPECT_EQ(ProfileStore::readInt("car0"), 1);
    EXPECT_EQ(w.text("MainMenu/Garage/Wallet/YouHave"), "$0");
    // The garage opens over the showroom's car, car 1 when none was chosen yet.
    EXPECT_EQ(MainMenu::carNumber, 1);
    EXPECT_TRUE(w.shown("MainMenu/Showroom/Turntable/Car1"));
    EXPECT_FALSE(w.shown("MainMenu/Home"));
    for (const char* p : {"BodyPaintPanel", "RimPaintPanel", "UpgradePanel", "SuspensionPanel", "RimStylePanel"}) {
        EXPECT_FALSE(w.shown(std::string(kGarage) + "/" + p)) << p;
    }
}

// A garage opened, looked through and closed stores no suspension or tyre key, so every car in
// play keeps its designed stance; a slider the player moves stores its own key only.
TEST(VehicleSelection, OnlyAMovedSliderStoresItsKey) {
    GarageWorld w;
    w.openGarage();
    // The frames between opening and closing give both the activation code and the per-frame code
    // the chance to write a key, which is what must not happen.
    w.click("MainMenu/Garage/Tabs/Suspension");
    w.host.runFrames(3);
    w.click("MainMenu/Garage/Tabs/Suspension");
    w.host.runFrames(3);
    for (std::string_view key : {game::ProfileKeys::kFrontSuspension, game::ProfileKeys::kRearSuspension,
                                 game::ProfileKeys::kFrontSize, game::ProfileKeys::kRearSize,
                                 game::ProfileKeys::kFrontCollider, game::ProfileKeys::kRearCollider}) {
        EXPECT_FALSE(ProfileStore::contains(key)) << key;
    }
    // Size 1.2 lies inside car 1's table, so this one move stores two keys: the size and the
    // collider radius looked up from it.
    w.slider("RearTyres").setValue(1.2f);
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("r_size"), 1.2f);
    EXPECT_TRUE(ProfileStore::contains("R_Collider"));
    // The stored keys really are spelled this way. With a corrected spelling the check would look
    // for a key nobody writes and would pass whatever the garage did.
    for (const char* key : {"f_suspention", "r_suspention", "f_size", "F_Collider"}) {
        EXPECT_FALSE(ProfileStore::contains(key)) << key;
    }
}

TEST(VehicleSelection, StartUpRestoresTheStoredSuspensionAndTyresAndShowsTheBalance) {
    GarageWorld w;
    // The values go into the profile before the garage opens, because the sliders take their
    // stored positions at start-up.
    ProfileStore::writeFloat("f_suspention", 0.31f);
    ProfileStore::writeFloat("r_suspention", 0.22f);
    ProfileStore::writeFloat("f_size", 1.3f);
    // The table gives car 1 a radius of 0.45 at size 1.3. Storing 0.46 makes a repeated lookup
    // visible: if restoring the slider wrote the radius again, the later check would read 0.45.
    ProfileStore::writeFloat("F_Collider", 0.46f);
    ProfileStore::writeInt("coins", 4321);
    w.openGarage();
    w.host.runFrames(2);
    EXPECT_FLOAT_EQ(w.slider("FrontSuspension").value(), 0.31f);
    EXPECT_FLOAT_EQ(w.slider("RearSuspension").value(), 0.22f);
    // The tyre choice survives the visit: the slider shows it and neither it nor the radius is reset.
    EXPECT_FLOAT_EQ(w.slider("FrontTyres").value(), 1.3f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("f_size"), 1.3f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("F_Collider"), 0.46f);
    // Only the front size was stored. Restoring must not turn the rear slider's starting position
    // into a stored choice.
    EXPECT_FALSE(ProfileStore::contains("r_size"));
    EXPECT_EQ(w.text("MainMenu/Garage/Wallet/YouHave"), "$4321");
    // Restoring the slider moves the shown car as a drag would: its wheels follow.
    vehicle::CarController& car1 = *w.garage().Cars[0];
    // Controller wheels 0 and 1 are the front pair, 2 and 3 the rear, so wheel 3 follows the rear
    // slider.
    EXPECT_FLOAT_EQ(car1.wheels[0]->suspensionDistance(), 0.31f);
    EXPECT_FLOAT_EQ(car1.wheels[3]->suspensionDistance(), 0.22f);
    EXPECT_FLOAT_EQ(w.garage().My_cars[0].F_Wheels[0]->transform().localScale().x, 1.3f);
}

// Each tab button is a toggle with its own open flag, and at most one panel is open. The walk
// below covers the three ways a panel can close: by its own button, by opening another, and by
// leaving the garage.
TEST(VehicleSelection, PanelButtonsOpenCloseAndSwitch) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    const std::string body = std::string(kGarage) + "/BodyPaintPanel";
    const std::string upgrade = std::string(kGarage) + "/UpgradePanel";

    w.click("MainMenu/Garage/Tabs/BodyPaint");
    EXPECT_TRUE(w.shown(body));
    EXPECT_TRUE(vs.bodyGlow->activeSelf());
    EXPECT_EQ(clipOf(w, "BodyPaintPanel"), "specs");
    // The car arrows are hidden while a panel is open and return when none is.
    EXPECT_FALSE(vs.left->activeSelf());
    EXPECT_FALSE(vs.right->activeSelf());

    // The same button again: the closing clip, no highlight, the arrows back; the panel stays
    // active while it slides out.
    w.host.runFrames(30);
    w.click("MainMenu/Garage/Tabs/BodyPaint");
    EXPECT_EQ(clipOf(w, "BodyPaintPanel"), "specsBack");
    EXPECT_FALSE(vs.bodyGlow->activeSelf());
    EXPECT_TRUE(vs.left->activeSelf());
    EXPECT_TRUE(vs.right->activeSelf());
    EXPECT_TRUE(w.at(body).activeSelf());

    // Open again, then switch: the body panel goes at once, the upgrade panel opens.
    w.click("MainMenu/Garage/Tabs/BodyPaint");
    EXPECT_EQ(clipOf(w, "BodyPaintPanel"), "specs");
    w.click("MainMenu/Garage/Tabs/Upgrade");
    // Switching deactivates the old panel at once, unlike closing with its own button, where it
    // stays active during the closing clip.
    EXPECT_FALSE(w.at(body).activeSelf());
    EXPECT_FALSE(vs.bodyGlow->activeSelf());
    EXPECT_TRUE(w.shown(upgrade));
    EXPECT_TRUE(vs.upgradeGlow->activeSelf());
    EXPECT_EQ(clipOf(w, "UpgradePanel"), "specs");
    EXPECT_FALSE(vs.left->activeSelf());
    // The body flag went back to "closed", so one press opens it again.
    w.click("MainMenu/Garage/Tabs/BodyPaint");
    EXPECT_TRUE(w.shown(body));
    EXPECT_EQ(clipOf(w, "BodyPaintPanel"), "specs");
    EXPECT_FALSE(w.at(upgrade).activeSelf());

    // Leaving the garage closes the open panel through its own button and goes home.
    w.click("MainMenu/Garage/Back");
    EXPECT_FALSE(w.shown(kGarage));
    EXPECT_TRUE(w.shown("MainMenu/Home"));
    EXPECT_FALSE(w.at("MainMenu/Showroom").activeSelf());
    EXPECT_TRUE(vs.left->activeSelf());
    // The garage is inactive by now, but the panel still holds its last clip. "specsBack" shows
    // that Back went through the normal closing path, which also brought the arrows back.
    EXPECT_EQ(clipOf(w, "BodyPaintPanel"), "specsBack");
}

// A touch at a Buy button of a panel that is sliding out reaches what lies beneath, never the
// button; reopened, the panel takes touches again.
TEST(VehicleSelection, APanelSlidingOutTakesNoTouches) {
    GarageWorld w;
    w.openGarage();
    // Enough coins that a purchase would not be refused for want of money if the touch got
    // through.
    ProfileStore::writeInt("coins", 5000);
    const std::string buy = "MainMenu/Garage/UpgradePanel/Rows/Engine/Buy";
    auto& events = w.engine.system<engine::EventSystem>();
    w.click("MainMenu/Garage/Tabs/Upgrade");
    w.host.runFrames(30);
    // The point is taken after the slide-in frames, when the button has reached its place, and is
    // reused for each probe below.
    const glm::vec2 at = w.at(buy).get<engine::RectTransform>()->center();
    ASSERT_EQ(events.receiverAt(at), &w.at(buy));
    w.click("MainMenu/Garage/Tabs/Upgrade");
    ASSERT_EQ(clipOf(w, "UpgradePanel"), "specsBack");
    // No frame has run since the closing click, so the button still lies under the point. It is
    // passed over because the panel stops taking touches as soon as it starts to close, not
    // because it has moved away.
    EXPECT_NE(events.receiverAt(at), &w.at(buy));
    // A real touch this time, fed through the input queue, with Down and Up in separate frames so
    // that both phases are processed.
    w.engine.input().pushPointer({1, engine::PointerPhase::Down, at});
    w.host.runFrames(1);
    w.engine.input().pushPointer({1, engine::PointerPhase::Up, at});
    w.host.runFrames(1);
    // The level is the telling value here: a fresh profile's first level costs 0, so the coins
    // would stay at 5000 even after a purchase.
    EXPECT_EQ(ProfileStore::readInt("LvlEngine0"), 0);
    EXPECT_EQ(ProfileStore::readInt("coins"), 5000);

    w.click("MainMenu/Garage/Tabs/Upgrade");
    w.host.runFrames(30);
    EXPECT_EQ(events.receiverAt(at), &w.at(buy));
}

TEST(VehicleSelection, BodyPaintByExactNameOnTheShownCarsMaterial) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    // ChangeColor paints whichever car MainMenu::carNumber names. Car numbers start at one and the
    // material list at zero, so car 3 is bodyMat[2].
    w.showCar(3);
    // What the showroom draws is the garage's material itself.
    auto* renderer = w.at("MainMenu/Showroom/Turntable/Car3/Body").get<engine::MeshRenderer>();
    // Later checks read bodyMat and not the renderer. They say something about the drawn car only
    // while both hold the same material object, hence the assert.
    ASSERT_EQ(renderer->material(), vs.bodyMat[2]);
    const glm::vec4 before1 = vs.bodyMat[0]->getColor("_EmissionColor");

    vs.ChangeColor("teal");
    expectColor(vs.bodyMat[2]->getColor("_EmissionColor"), bytes(5, 77, 77, 0), "car 3 teal");
    vs.ChangeColor("Red");  // not a name of the table: nothing
    expectColor(vs.bodyMat[2]->getColor("_EmissionColor"), bytes(5, 77, 77, 0), "after 'Red'");
    expectColor(vs.bodyMat[0]->getColor("_EmissionColor"), before1, "car 1 untouched");

    // "default" brings every car's own paint back, also for cars 7 to 10.
    struct Case {
        int car;
        glm::vec4 paint;
    };
    for (const Case& c : {Case{3, bytes(3, 75, 0, 255)}, Case{6, bytes(0, 13, 255, 255)}, Case{7, bytes(225, 225, 218, 255)},
                          Case{10, bytes(30, 150, 165, 255)}}) {
        w.showCar(c.car);
        // Painted maroon first, so that "default" has something to undo; without it a call that
        // did nothing would pass.
        vs.ChangeColor("maroon");
        vs.ChangeColor("default");
        expectColor(vs.bodyMat[static_cast<std::size_t>(c.car - 1)]->getColor("_EmissionColor"), c.paint,
                     "default of car " + std::to_string(c.car));
    }
    // The swatch buttons pass their names.
    w.showCar(2);
    w.click("MainMenu/Garage/Tabs/BodyPaint");
    w.click("MainMenu/Garage/BodyPaintPanel/green");
    expectColor(vs.bodyMat[1]->getColor("_EmissionColor"), bytes(0, 255, 0, 255), "green button on car 2");
}

TEST(VehicleSelection, RimPaintSetsTheCarsOwnAndTheStoredStylesMaterial) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    w.showCar(2);
    // Two materials are painted per call: the shown car's own at index car - 1 and the stored
    // style's at index "rim". Car 2 with style 5 therefore touches tireMat[1] and tireMat[5].
    ProfileStore::writeInt("rim", 5);
    vs.ChangeColorDisk("maroon");
    expectColor(vs.tireMat[1]->color(), bytes(222, 0, 0, 255), "car 2's own rims");
    expectColor(vs.tireMat[5]->color(), bytes(222, 0, 0, 255), "style 5's rims");
    // Material 3 belongs to neither the shown car nor the stored style, so it shows whether paint
    // spreads further than those two.
    const glm::vec4 other = vs.tireMat[3]->color();
    vs.ChangeColorDisk("Maroon");
    vs.ChangeColorDisk("purple ");
    expectColor(vs.tireMat[3]->color(), other, "nothing else moved");
    expectColor(vs.tireMat[1]->color(), bytes(222, 0, 0, 255), "a wrong-case name changes nothing");

    // Car 7 "default": its own material and the stored style's get their default colors.
    w.showCar(7);
    ProfileStore::writeInt("rim", 2);
    vs.ChangeColorDisk("default");
    expectColor(vs.tireMat[6]->color(), bytes(255, 255, 255, 255), "car 7's rim default");
    expectColor(vs.tireMat[2]->color(), bytes(255, 255, 255, 255), "stored style gets car 7's default too");

    // rimdefaultcolor: the stored style's own default.
    ProfileStore::writeInt("rim", 3);
    // Green first, so that the reset is visible. rimdefaultcolor goes by the stored style and not
    // by the car: style 3 returns to its grey 106, whereas "default" on car 7 would paint it
    // white.
    vs.ChangeColorDisk("green");
    vs.rimdefaultcolor();
    expectColor(vs.tireMat[3]->color(), bytes(106, 106, 106, 255), "style 3's default");
    // ChangeColorDisk still paints index 9, because the material list is longer than the seven
    // styles. rimdefaultcolor keeps to the style range, so the blue must survive it.
    ProfileStore::writeInt("rim", 9);  // outside 0..6: nothing, not even material 9
    vs.ChangeColorDisk("blue");        // car 7's own and material 9
    vs.rimdefaultcolor();
    expectColor(vs.tireMat[9]->color(), bytes(0, 0, 255, 255), "material 9 keeps its paint");
}

TEST(VehicleSelection, RimStylesShowOnEveryActiveSelectorAndUnknownNamesDoNothing) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    const std::vector<game::Rim_selector*> selectors = w.scene().findComponents<game::Rim_selector>();
    // Asserted and not merely expected, because selectors[0] and selectors[3] are indexed further
    // down.
    ASSERT_EQ(selectors.size(), 4u);  // the four wheels of the car on show
    // Writes one digit per child, 1 for active. Comparing the whole string checks in one go that
    // there are seven styles, that the right one is on and that all others are off: style 2 reads
    // "0010000".
    auto shownStyles = [&](game::Rim_selector* s) {
        std::string on;
        for (std::size_t k = 0; k < s->object().childCount(); ++k) {
            on += s->object().child(k)->activeSelf() ? '1' : '0';
        }
        return on;
    };
    vs.changeRim_tyre("three");
    EXPECT_EQ(ProfileStore::readInt("rim"), 2);
    for (game::Rim_selector* s : selectors) {
        EXPECT_EQ(shownStyles(s), "0010000") << s->object().path();
        // Style k draws with the garage's material k.
        EXPECT_EQ(s->object().child(2)->get<engine::MeshRenderer>()->material(), vs.tireMat[2]);
    }
    for (const char* bad : {"Three", "eight", ""}) {
        // An unknown name must leave the stored style alone; falling back to style 0 would
        // silently change the player's rims.
        vs.changeRim_tyre(bad);
        EXPECT_EQ(ProfileStore::readInt("rim"), 2) << bad;
    }
    w.click("MainMenu/Garage/Tabs/RimStyle");
    w.click("MainMenu/Garage/RimStylePanel/seven");
    EXPECT_EQ(ProfileStore::readInt("rim"), 6);
    EXPECT_EQ(shownStyles(selectors[0]), "0000001");
    vs.changeRim_tyre("default");
    EXPECT_EQ(ProfileStore::readInt("rim"), 0);
    EXPECT_EQ(shownStyles(selectors[3]), "1000000");
}

// Runs on a small hand-built scene, so the selector's two stages can be watched apart: what it
// does on activation, and what it leaves for its first frame.
TEST(Rim_selector, AStoreSelectorRestoresTheStyleColorAndResetsTheStyle) {
    engine::KeyValueStore store{std::filesystem::path()};
    // ProfileStore works on the current store, so this has to precede every profile call in the
    // test.
    engine::KeyValueStore::setCurrent(&store);
    engine::Engine engine;
    engine.scenes().registerScene(0, "selectors", [](engine::Scene&) {});
    engine.scenes().loadSceneNow(0);
    engine::Scene& s = *engine.activeScene();
    engine::Object& garage = s.createObject("Garage");
    auto& vs = garage.add<game::VehicleSelection>();
    // All materials start green and each default is a different grey, so a reset is visible and a
    // wrong index would show as the wrong shade.
    for (int k = 0; k < 10; ++k) {
        vs.tireMat.push_back(std::make_shared<engine::Material>(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)));
        vs.rimDefault.push_back(bytes(10 * k, 10 * k, 10 * k, 255));
    }
    vs.rimDefault[3] = bytes(106, 106, 106, 255);
    engine::Object& wheel = s.createObject("Wheel");
    for (int k = 0; k < game::kRimStyles; ++k) {
        // Child 4 starts active because it is neither the stored style 3 nor the reset style 0.
        // Any early change to the children would therefore be noticed.
        s.createObject("Rim" + std::to_string(k), &wheel).setActive(k == 4);
    }
    // The wheel is switched off before the selector is added, so that activation waits until VC,
    // store and the stored style are set. It then happens at a known moment, the setActive(true)
    // below.
    wheel.setActive(false);
    auto& selector = wheel.add<game::Rim_selector>();
    selector.VC = &vs;
    selector.store = true;

    ProfileStore::writeInt("rim", 3);
    wheel.setActive(true);
    // Activation first: the stored style's color back, style 0 stored...
    expectColor(vs.tireMat[3]->color(), bytes(106, 106, 106, 255), "style 3 default");
    EXPECT_EQ(ProfileStore::readInt("rim"), 0);
    EXPECT_TRUE(wheel.child(4)->activeSelf());  // ...children untouched until the first frame
    // The first frame shows the style that is stored by then. Activation has already reset it to
    // 0, so child 0 comes on and not child 3.
    engine.frame(1.0 / 60.0);
    for (int k = 0; k < game::kRimStyles; ++k) {
        EXPECT_EQ(wheel.child(static_cast<std::size_t>(k))->activeSelf(), k == 0) << k;
    }

    // A later activation colors and stores the same way but leaves the children as they were.
    wheel.setActive(false);
    ProfileStore::writeInt("rim", 5);
    // Red differs from style 5's default grey of 50, so the second activation has a visible color
    // to restore.
    vs.tireMat[5]->setColor(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    wheel.setActive(true);
    engine.frame(1.0 / 60.0);
    expectColor(vs.tireMat[5]->color(), vs.rimDefault[5], "style 5 default");
    EXPECT_EQ(ProfileStore::readInt("rim"), 0);
    EXPECT_TRUE(wheel.child(0)->activeSelf());
    EXPECT_FALSE(wheel.child(5)->activeSelf());
    // Scenes are unloaded while the store is still current, the same order as in GarageWorld's
    // destructor, so code that runs as objects go can still reach the profile.
    engine.scenes().unloadAll();
    engine::KeyValueStore::setCurrent(nullptr);
}

// A purchase needs an owned car, a level below 10 and coins for the stored price. It then takes
// the price, raises the level by one and the next price by 1000. Level 3 at 1000 with exactly 1000
// coins ends at level 4, price 2000 and 0 coins.
TEST(VehicleSelection, UpgradePurchaseAndItsRefusalsInOrder) {
    struct Case {
        int car;          // shown car
        int owned;        // "car" + n
        int level;        // stored level before
        int price;        // stored price before
        int coins;        // before
        bool bought;
        const char* why;
    };
    const std::vector<Case> cases{
        {1, 1, 0, 0, 0, true, "fresh car 1: the first level is free"},
        {1, 1, 3, 1000, 999, false, "one coin short"},
        {1, 1, 3, 1000, 1000, true, "exactly the price"},
        {4, 0, 0, 0, 50000, false, "not owned, whatever the coins"},
        {4, 0, 10, 10000, 0, false, "not owned even at level 10 without coins"},
        {4, 1, 10, 10000, 99999, false, "level 10 is the top"},
        {4, 1, 9, 9000, 9000, true, "the tenth level"},
    };
    for (const Case& c : cases) {
        GarageWorld w;
        w.openGarage();
        w.showCar(c.car);
        const int n = c.car - 1;
        // Car 1 needs no write, since opening the garage has already stored its ownership. For
        // every other car the case decides.
        if (n > 0) {
            ProfileStore::writeInt(game::ProfileKeys::car(n), c.owned);
        }
        ProfileStore::writeInt("LvlNitro" + std::to_string(n), c.level);
        ProfileStore::writeInt("priceNitro" + std::to_string(n), c.price);
        ProfileStore::writeInt("coins", c.coins);
        game::VehicleSelection& vs = w.garage();
        // Only the expected clip is left on the garage, so a sound means that clip played.
        (c.bought ? vs.error : vs.upgrade) = nullptr;
        const std::string row = "MainMenu/Garage/UpgradePanel/Rows/Nitro";
        w.at(row + "/Level").get<engine::Text>()->text = "before";
        w.click("MainMenu/Garage/Tabs/Upgrade");
        // Read after the panel opened, because opening it fills the rows from the car's sheet. The
        // comparison needs the text as it stood just before Buy.
        const std::string shownLevel = w.text(row + "/Level");
        // Silences anything the earlier clicks started, so a playing source can only come from the
        // Buy click.
        w.garageSound().stop();
        w.click(row + "/Buy");
        EXPECT_TRUE(w.garageSound().isPlaying()) << c.why;
        const int level = c.bought ? c.level + 1 : c.level;
        const int price = c.bought ? c.price + 1000 : c.price;
        const int coins = c.bought ? c.coins - c.price : c.coins;
        EXPECT_EQ(ProfileStore::readInt("LvlNitro" + std::to_string(n)), level) << c.why;
        EXPECT_EQ(ProfileStore::readInt("priceNitro" + std::to_string(n)), price) << c.why;
        EXPECT_EQ(ProfileStore::readInt("coins"), coins) << c.why;
        if (c.bought) {
            EXPECT_EQ(w.text(row + "/Level"), "Lvl " + std::to_string(level)) << c.why;
            // At level 10 the label says "Max", although the stored price still moves on to 10000.
            EXPECT_EQ(w.text(row + "/Price"), level == 10 ? std::string("Max") : "$" + std::to_string(price)) << c.why;
            EXPECT_EQ(w.text("MainMenu/Garage/Wallet/YouHave"), "$" + std::to_string(coins)) << c.why;
        } else {
            EXPECT_EQ(w.text(row + "/Level"), shownLevel) << c.why << ": a refusal changes no label";
        }
        // The other kinds are untouched.
        EXPECT_EQ(ProfileStore::readInt("LvlEngine" + std::to_string(n)), 0) << c.why;
    }
}

// Hand-edited prices at the ends of the stored range: neither the balance nor the next price wraps.
TEST(VehicleSelection, APurchaseNeverWrapsTheBalanceOrThePrice) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t coins, price, coinsAfter, priceAfter;
    };
    // In the first case 10 coins remain, and the next price would pass the maximum, so it stops
    // there. In the second the negative price adds to the balance: 5 minus the minimum is beyond
    // the range and stops at the maximum, while the price plus 1000 still fits.
    for (const Case c : {Case{kMax, kMax - 10, 10, kMax}, Case{5, kMin, kMax, kMin + 1000}}) {
        GarageWorld w;
        w.openGarage();
        ProfileStore::writeInt("coins", c.coins);
        ProfileStore::writeInt("priceSpeed0", c.price);
        w.garage().SpeedUpgrade();
        EXPECT_EQ(ProfileStore::readInt("coins"), c.coinsAfter) << c.price;
        EXPECT_EQ(ProfileStore::readInt("priceSpeed0"), c.priceAfter) << c.price;
        EXPECT_EQ(ProfileStore::readInt("LvlSpeed0"), 1) << c.price;
    }
}

TEST(VehicleSelection, TenPurchasesReachMaxAndTheEleventhIsRefused) {
    GarageWorld w;
    ProfileStore::writeInt("coins", 100000);
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    for (int k = 0; k < 10; ++k) {
        vs.SpeedUpgrade();
    }
    EXPECT_EQ(ProfileStore::readInt("LvlSpeed0"), 10);
    EXPECT_EQ(ProfileStore::readInt("priceSpeed0"), 10000);
    // The ten prices run 0, 1000, 2000 and so on up to 9000, which adds up to 45000.
    EXPECT_EQ(ProfileStore::readInt("coins"), 100000 - 45000);
    EXPECT_EQ(w.text("MainMenu/Garage/UpgradePanel/Rows/Speed/Level"), "Lvl 10");
    EXPECT_EQ(w.text("MainMenu/Garage/UpgradePanel/Rows/Speed/Price"), "Max");
    EXPECT_EQ(w.text("MainMenu/Garage/Wallet/YouHave"), "$55000");
    // 55000 coins would cover the stored price of 10000, so only the level limit can refuse this
    // purchase.
    vs.SpeedUpgrade();
    EXPECT_EQ(ProfileStore::readInt("LvlSpeed0"), 10);
    EXPECT_EQ(ProfileStore::readInt("coins"), 55000);
}

TEST(CarSpecs, ShowsItsOwnCarsLevelsWhateverCarIsSelectedAndStoresTheSliders) {
    GarageWorld w;
    // The digit in the key is the zero-based car, so these are car 3's levels, matching the
    // carNumb of 2 asserted below.
    ProfileStore::writeInt("LvlEngine2", 4);
    ProfileStore::writeInt("priceEngine2", 4000);
    ProfileStore::writeInt("LvlNitro2", 10);
    ProfileStore::writeInt("priceNitro2", 10000);
    w.openGarage();
    w.showCar(1);
    w.click("MainMenu/Garage/Tabs/Upgrade");
    const std::string rows = "MainMenu/Garage/UpgradePanel/Rows/";
    EXPECT_EQ(w.text(rows + "Engine/Level"), "Lvl 0");  // car 1's sheet filled the rows
    w.host.runFrames(1);
    w.slider("RearSuspension").setValue(0.33f);

    engine::Object& sheet = w.at("MainMenu/Garage/UpgradePanel/Specs/Car3");
    game::CarSpecs& specs = *sheet.get<game::CarSpecs>();
    ASSERT_EQ(specs.carNumb, 2);
    // The sheet is activated by hand while car 1 stays selected. Activation alone fills the shared
    // rows, from the sheet's own carNumb and without waiting for a frame.
    sheet.setActive(true);
    EXPECT_EQ(w.text(rows + "Engine/Level"), "Lvl 4");
    EXPECT_EQ(w.text(rows + "Engine/Price"), "$4000");
    EXPECT_EQ(w.text(rows + "Nitro/Level"), "Lvl 10");
    EXPECT_EQ(w.text(rows + "Nitro/Price"), "Max");
    EXPECT_EQ(w.text(rows + "Speed/Price"), "$0");
    // A bar's length is its x scale. Top speed and grip stand at their base values although engine
    // is at 4 and nitro at 10, as neither of those improves them; y stays 1 so that the bar does
    // not thicken.
    EXPECT_FLOAT_EQ(specs.top->transform().localScale().x, specs.topValue);
    EXPECT_FLOAT_EQ(specs.grip->transform().localScale().x, specs.gripValue);
    EXPECT_FLOAT_EQ(specs.grip->transform().localScale().y, 1.0f);
    // Its activation stored the sliders (PLay) before any frame ran.
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("r_suspention"), 0.33f);
}

TEST(VehicleSelection, PLayStoresTheSlidersAndBothMinimumOperationsSetEveryMinimum) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    // Four different values, so that two sliders storing under each other's keys would be caught.
    w.slider("FrontSuspension").setValue(0.4f);
    w.slider("RearSuspension").setValue(0.3f);
    w.slider("FrontTyres").setValue(1.2f);
    w.slider("RearTyres").setValue(1.35f);
    vs.PLay();
    EXPECT_FLOAT_EQ(w.slider("FrontSuspension").value(), 0.4f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("f_suspention"), 0.4f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("r_suspention"), 0.3f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("f_size"), 1.2f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("r_size"), 1.35f);
    // Both operations must have the same effect, so one body runs for each through a member
    // pointer. The sliders are raised again first, because the previous round left them at their
    // minimum.
    for (void (game::VehicleSelection::*op)() : {&game::VehicleSelection::SetMinimalValues, &game::VehicleSelection::Customize}) {
        w.slider("FrontSuspension").setValue(0.4f);
        w.slider("RearTyres").setValue(1.35f);
        (vs.*op)();
        for (const char* name : {"FrontSuspension", "RearSuspension", "FrontTyres", "RearTyres"}) {
            EXPECT_FLOAT_EQ(w.slider(name).value(), w.slider(name).minValue()) << name;
        }
        // The change handlers ran: car 1's rear wheels are back to scale 1.0.
        EXPECT_FLOAT_EQ(vs.My_cars[0].R_Wheels[0]->transform().localScale().x, w.slider("RearTyres").minValue());
    }
}

TEST(VehicleSelection, SlidersApplyToTheShownCarOnly) {
    GarageWorld w;
    w.openGarage();
    game::VehicleSelection& vs = w.garage();
    // Car 1, rear tyres 1.25: models scaled, both rear colliders 0.45, stored.
    w.slider("RearTyres").setValue(1.25f);
    // A reference, not a copy: the checks after later slider moves must see the live record.
    const game::VehicleSelection::CarSettingother& car1 = vs.My_cars[0];
    for (engine::Object* wheel : car1.R_Wheels) {
        EXPECT_FLOAT_EQ(wheel->transform().localScale().x, 1.25f);
    }
    for (engine::WheelCollider* c : car1.R_Colliders) {
        EXPECT_FLOAT_EQ(c->radius(), 0.45f);
    }
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("R_Collider"), 0.45f);
    EXPECT_FLOAT_EQ(car1.R_WheelScale, 1.25f);
    // The front wheels keep scale 1.0, as each slider works on its own axle.
    EXPECT_FLOAT_EQ(car1.F_Wheels[0]->transform().localScale().x, 1.0f);

    // Suspension: the shown car's controller wheels and record.
    w.slider("FrontSuspension").setValue(0.4f);
    EXPECT_FLOAT_EQ(vs.Cars[0]->wheels[0]->suspensionDistance(), 0.4f);
    EXPECT_FLOAT_EQ(vs.Cars[0]->wheels[1]->suspensionDistance(), 0.4f);
    EXPECT_NE(vs.Cars[0]->wheels[2]->suspensionDistance(), 0.4f);
    EXPECT_FLOAT_EQ(car1.F_SuspensionValue, 0.4f);
    EXPECT_NE(vs.Cars[1]->wheels[0]->suspensionDistance(), 0.4f);

    // Car 2 at exactly 1.1: front 0.35, rear 0.42.
    w.showCar(2);
    w.slider("FrontTyres").setValue(1.1f);
    w.slider("RearTyres").setValue(1.1f);
    EXPECT_FLOAT_EQ(vs.My_cars[1].F_Colliders[0]->radius(), 0.35f);
    EXPECT_FLOAT_EQ(vs.My_cars[1].R_Colliders[1]->radius(), 0.42f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("F_Collider"), 0.35f);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("R_Collider"), 0.42f);

    // Car 8 and car 1 outside the tables: models scale, radii and keys stay.
    w.showCar(8);
    // The radius is noted before the move, since car 8 has no table row to expect a value from. At
    // 1.3 the lookup finds nothing and the handler leaves the colliders alone.
    const float radius8 = vs.My_cars[7].F_Colliders[0]->radius();
    w.slider("FrontTyres").setValue(1.3f);
    EXPECT_FLOAT_EQ(vs.My_cars[7].F_Wheels[1]->transform().localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(vs.My_cars[7].F_Colliders[0]->radius(), radius8);
    // Still the value car 2 stored above; a car without a row must not overwrite it.
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("F_Collider"), 0.35f);
}

TEST(VehicleSelection, TheCarOnTheStandRisesWithItsSuspensionAndTyres) {
    GarageWorld w;
    w.openGarage();
    engine::Object& body = w.at("MainMenu/Showroom/Turntable/Car1/Body");
    engine::Object& wheel = w.at("MainMenu/Showroom/Turntable/Car1/WheelRL");
    // Hub height before any slider moves. The last check compares against it, so it also shows
    // that the suspension moves lift the body and not the hub.
    const float wheelY = wheel.transform().localPosition().y;
    w.slider("FrontSuspension").setValue(0.2f);
    w.slider("RearSuspension").setValue(0.2f);
    // The stand places body and wheels during a frame, so each slider move needs one before
    // positions are read.
    w.host.runFrames(1);
    const float low = body.transform().localPosition().y;
    w.slider("FrontSuspension").setValue(0.4f);
    w.slider("RearSuspension").setValue(0.4f);
    w.host.runFrames(1);
    // Both axles go from 0.2 to 0.4, so the body rises by the full difference of 0.2.
    EXPECT_NEAR(body.transform().localPosition().y - low, 0.2f, 1e-4f);
    // A bigger rear tyre (radius 0.31 -> 0.52 for car 1 at 1.4) lifts its hub and half the body.
    w.slider("RearTyres").setValue(1.4f);
    w.host.runFrames(1);
    // With a radius of 0.31 the gain is 0.21. The rear hub rises by all of it; the body rises by
    // the mean of the two axles, 0.105, as the front gains nothing. Together with the suspension
    // that is 0.305 above low.
    const float gain = 0.52f - w.garage().Cars[0]->settings.wheelRadius;
    EXPECT_NEAR(wheel.transform().localPosition().y - wheelY, gain, 1e-4f);
    EXPECT_NEAR(body.transform().localPosition().y - low, 0.2f + gain / 2.0f, 1e-4f);
}

// A bought level lengthens the bars of what it improves, by the share it raises the car in play.
TEST(CarSpecs, BarsGrowWithEachBoughtUpgrade) {
    GarageWorld w;
    ProfileStore::writeInt("coins", 100000);
    w.openGarage();
    w.click("MainMenu/Garage/Tabs/Upgrade");
    w.host.runFrames(1);
    game::CarSpecs& specs = *w.at("MainMenu/Garage/UpgradePanel/Specs/Car1").get<game::CarSpecs>();
    const float step = specs.steps.speed;
    // With a step of 0 the length check after the purchases would hold even if no bar ever grew.
    ASSERT_GT(step, 0.0f);
    auto length = [](engine::Object* bar) { return bar->transform().localScale().x; };
    EXPECT_FLOAT_EQ(length(specs.top), specs.topValue);
    w.garage().SpeedUpgrade();
    w.garage().SpeedUpgrade();
    w.host.runFrames(1);
    // Growth is linear in the level and does not compound: with a step of 0.05, say, two levels
    // give 1.10 times the base and not 1.1025.
    EXPECT_FLOAT_EQ(length(specs.top), specs.topValue * (1.0f + 2.0f * step));
    EXPECT_FLOAT_EQ(length(specs.accel), specs.accelValue) << "only what the upgrade improves grows";
    w.garage().HandlingUpgrade();
    w.host.runFrames(1);
    // Handling lengthens two bars, so both are checked after the one purchase.
    EXPECT_GT(length(specs.handle), specs.handleValue);
    EXPECT_GT(length(specs.grip), specs.gripValue);
    // Ten levels cannot stretch a bar past its track.
    ProfileStore::writeInt("LvlEngine0", 10);
    // From a base of 0.95 the growth of ten levels passes the track's full length of 1.0, where
    // the scale has to stop.
    specs.accelValue = 0.95f;
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(length(specs.accel), 1.0f);
}
