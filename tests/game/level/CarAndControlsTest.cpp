// The selected car, car 1's paint, the camera distance, the camera button and the nitro meter on
// the real gameplay scene.
#include "GameplaySceneSupport.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/menu/MainMenu.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonsetGamePlay.h"
#include "game/level/CarSelection.h"
#include "game/level/GamePlay.h"
#include "game/level/healthbar.h"
#include "game/level/playerscript1.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using game::CarSelection;
using game::GamePlay;
using game::healthbar;
using leveltest::GameplayRun;

namespace {

// A gameplay run brought to the point where the car can be driven. One frame has to run first
// because skip() is called through GamePlay::Instance; the 8.6 seconds after it let the countdown
// pass before the test body starts.
struct Driving : GameplayRun {
    explicit Driving(int level = 1, int car = 1) : GameplayRun(level, car) {
        frames(1);
        GamePlay::Instance->skip();
        seconds(8.6);
    }
    engine::EventSystem& events() { return engine.system<engine::EventSystem>(); }
};

}  // namespace

TEST(CarSelection, ShowsOnlyTheSelectedCarAndTheFollowCameraFollowsIt) {
    Driving r(1, 3);
    // Checks all ten cars, so a second car left active beside car 3 fails as surely as a missing
    // one.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(r.car(n).activeSelf(), n == 3) << n;
    }
    // The camera's target and the player lookup must agree on one controller; otherwise the view
    // would follow one car while other code acted on another.
    EXPECT_EQ(r.at("CarCam").get<vehicle::CarCamera>()->target(), r.car(3).get<vehicle::CarController>());
    EXPECT_EQ(vehicle::CarController::findPlayer(r.scene()), r.car(3).get<vehicle::CarController>());
}

// One layout component lays the controls out, and a control without a stored opacity is drawn at
// the opacity the layout editor opens on.
TEST(DrivingControls, OneLayoutComponentAndTheEditorsDesignedOpacity) {
    Driving r;
    EXPECT_EQ(r.scene().findComponents<game::buttonsetGamePlay>().size(), 1u);
    for (const game::ControlPlace& place : game::kControlPlaces) {
        EXPECT_EQ(r.at(std::string("CarCanvas/") + place.name).get<engine::Image>()->color.a, game::kControlOpacity)
            << place.name;
    }
}

TEST(CarSelection, CarOneWearsItsStandardPaintOnLevelOne) {
    GameplayRun r(1, 1);
    r.frames(1);
    const CarSelection& s = *CarSelection::instance;
    // Stops the test before index 0 is read from an empty list. At least two paints are asked for,
    // because with a single one the standard paint would be the only possible choice.
    ASSERT_GE(s.car1Tex.size(), 2u);
    EXPECT_EQ(s.Car1->mainTexture(), s.car1Tex[0]);
}

// From level 2 on car 1 draws one of its paints; other cars leave car 1's material alone.
TEST(CarSelection, CarOneWearsARandomPaintFromLevelTwoOn) {
    // The material and paints are made outside the scene and held here, so they outlive each
    // reload and can be compared by pointer afterwards.
    auto material = std::make_shared<engine::Material>();
    std::vector<std::shared_ptr<engine::Texture>> paints;
    for (int k = 0; k < 4; ++k) {
        paints.push_back(std::make_shared<engine::Texture>(1, 1));
    }
    CarSelection* selection = nullptr;
    leveltest::World w(
        [&](engine::Scene& s) {
            // Set again whenever the scene is built, so the test reads the component of the
            // current scene and not one from before a reload.
            selection = &s.createObject("Cars").add<CarSelection>();
            selection->Car1 = material;
            selection->car1Tex = paints;
        },
        2, 1);
    bool sawOther = false;
    // Each load draws anew. If the four paints are equally likely, sixteen draws that all give
    // paint 0 have a chance of 1 in 4^16, about one in four billion, so sawOther does not fail by
    // bad luck.
    for (int run = 0; run < 16; ++run) {
        w.engine.scenes().loadSceneNow(2);
        w.frames(1);
        const int chosen = selection->chosenTexture();
        // Fatal checks, because chosen is used as an index into paints just below.
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 4);
        EXPECT_EQ(material->mainTexture(), paints[static_cast<std::size_t>(chosen)]);
        sawOther = sawOther || chosen != 0;
    }
    EXPECT_TRUE(sawOther) << "sixteen draws from four paints never left the standard one";
    // Puts a known paint back first, as the material still wears whatever the loop drew last. The
    // car number is changed before the load so that the new scene starts with car 2.
    material->setMainTexture(paints[0]);
    game::MainMenu::carNumber = 2;
    w.engine.scenes().loadSceneNow(2);
    w.frames(1);
    EXPECT_EQ(material->mainTexture(), paints[0]);
}

TEST(CameraDistance, HoldingTheButtonMovesTheCameraOutAndReleasingItBackOnTheNextStep) {
    Driving r;
    const game::playerscript1& d = *game::playerscript1::Instance;
    const vehicle::CarCamera& cam = *r.at("CarCam").get<vehicle::CarCamera>();
    // Each step sets the distance 2% of the way from one end value to the other, starting from the
    // end value again and not from the last result. With tempDistance 6 and myDistance 10, normal
    // is 6.08 and held is 9.92, and neither creeps further however long the button is held.
    const float normal = d.tempDistance + 0.02f * (d.myDistance - d.tempDistance);
    const float held = d.myDistance + 0.02f * (d.tempDistance - d.myDistance);
    EXPECT_FLOAT_EQ(cam.distance, normal);
    r.events().press(r.at("CarCanvas/CameraDistance"));
    EXPECT_EQ(d.camInput, 1.0f);
    // The press sets camInput at once, but the distance changes only on a physics step. Steps come
    // at 50 a second and frames at 60, so one frame can pass without a step while two always hold
    // one.
    r.frames(2);
    EXPECT_FLOAT_EQ(cam.distance, held);
    r.events().release(r.at("CarCanvas/CameraDistance"));
    r.frames(2);
    EXPECT_FLOAT_EQ(cam.distance, normal);
}

TEST(CameraChange, TheCameraButtonCyclesTheExtraCamerasAndReturnsToTheFollowCamera) {
    Driving r;
    // The follow camera stands last because the cycle starts from it: the fourth click has to come
    // back to it.
    const std::array<const char*, 4> order{"CamClose", "CamHigh", "CamLow", "CarCam"};
    for (const char* expected : order) {
        r.click("HUD/Camera");
        // Looks at all four cameras after each click, so the one shown before must have been
        // hidden too.
        for (const char* cam : order) {
            EXPECT_EQ(r.shown(cam), std::string(cam) == expected) << "after showing " << expected;
        }
    }
}

TEST(NitroMeter, BoostDrainsPerStepAndAnEmptyMeterLetsGoOfTheBoost) {
    Driving r;
    healthbar::health = 100.0f;
    r.frames(1);
    auto& race = *r.at("CarCanvas/RaceButton").get<vehicle::DriveButton>();
    auto& controller = *r.car().get<vehicle::CarController>();
    const auto& bar = *r.at("HUD/Nitro").get<engine::Image>();
    EXPECT_FALSE(r.shown("CarCanvas/Nitro/Empty"));
    // Held in place: sixteen seconds of boost would otherwise carry the car to the next pick-up.
    controller.body()->setKinematic(true);

    // The checks up to the next frame hold straight after the press: the boost flag, the race
    // button and the effect are switched by the press itself, not by a later update.
    r.events().press(r.at("CarCanvas/Nitro"));
    EXPECT_TRUE(healthbar::noZ);
    EXPECT_TRUE(race.pressed());
    EXPECT_TRUE(r.shown("Cars/Car #1/SpeedEffect"));
    r.frames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), healthbar::health / 100.0f) << "the bar shows the meter as this frame's steps left it";
    EXPECT_TRUE(controller.appliedInputs().boost);
    const float fov = r.at("CarCam").get<vehicle::CarCamera>()->fieldOfView();
    // With the frame above this makes 31 since the press. 25 steps leave 97.00 and 26 leave 96.88,
    // and the tolerance of 0.07 around 96.94 admits both.
    r.frames(30);
    EXPECT_GT(r.at("CarCam").get<vehicle::CarCamera>()->fieldOfView(), fov) << "the view widens with nitro";
    // 31 frames at 60 fps hold 25 or 26 steps of 0.12.
    EXPECT_NEAR(healthbar::health, 100.0f - 25.5f * 0.12f, 0.07f);

    // A pick-up while boosting fills the meter again at once.
    healthbar::health = 100.0f;
    // A full meter lasts 834 steps, as 100 / 0.12 is 833.3. 998 frames hold 831 or 832 steps and
    // leave at least 0.16; the three frames after them bring the count to 834 or 835, which
    // empties it. The frame numbers therefore depend on the drain per step and on both rates.
    r.frames(998);
    EXPECT_TRUE(healthbar::noZ);
    EXPECT_GT(healthbar::health, 0.0f);
    r.frames(3);
    // Empty: the boost is let go although the player still holds the control, and the meter
    // stays at empty instead of running below it.
    EXPECT_FALSE(healthbar::noZ);
    // Compared exactly: the last step takes more than is left, so the meter has to be set to zero
    // and not merely end up near it.
    EXPECT_EQ(healthbar::health, 0.0f);
    EXPECT_FALSE(race.pressed());
    r.frames(2);
    EXPECT_FALSE(controller.appliedInputs().boost);
    EXPECT_TRUE(r.shown("CarCanvas/Nitro/Empty"));
    EXPECT_FALSE(r.shown("Cars/Car #1/SpeedEffect"));
    // Another second with the control still held: the empty meter must neither refill nor go
    // negative.
    r.frames(60);
    EXPECT_EQ(healthbar::health, 0.0f);

    // The boost is already off here, so this late release must leave both flags off and not toggle
    // them.
    r.events().release(r.at("CarCanvas/Nitro"));
    EXPECT_FALSE(healthbar::noZ);
    EXPECT_FALSE(race.pressed());
}

TEST(NitroMeter, ReleasingTheControlEndsTheBoostAndTheSpeedEffect) {
    Driving r;
    // Half a meter is far more than the ten frames below use, about 1 unit, so only the release
    // can end the boost.
    healthbar::health = 50.0f;
    r.frames(1);
    r.events().press(r.at("CarCanvas/Nitro"));
    r.frames(10);
    r.events().release(r.at("CarCanvas/Nitro"));
    EXPECT_FALSE(healthbar::noZ);
    EXPECT_FALSE(r.at("CarCanvas/RaceButton").get<vehicle::DriveButton>()->pressed());
    EXPECT_FALSE(r.shown("Cars/Car #1/SpeedEffect"));
    // Taken after the release; ten more frames hold at least eight steps, so any drain still going
    // on would show.
    const float left = healthbar::health;
    r.frames(10);
    EXPECT_EQ(healthbar::health, left);
}
