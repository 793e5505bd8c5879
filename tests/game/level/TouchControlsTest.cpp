// The on-screen driving controls on the real gameplay scene: drawn under every panel that covers
// play, one pause and one camera button on screen, and the stored Auto / Always / Never choice.
#include "GameplaySceneSupport.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/ControlMode.h"
#include "game/level/GamePlay.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using game::GamePlay;
using game::OnScreenChoice;
using leveltest::GameplayRun;

namespace {

// A run on level 1 past "go", with the on-screen choice stored in the profile beforehand.
struct TouchRun : GameplayRun {
    explicit TouchRun(OnScreenChoice choice) {
        game::ProfileStore::writeInt(game::ProfileKeys::kOnScreenControls, static_cast<int>(choice));
        frames(1);
        GamePlay::Instance->skip();
        seconds(8.6);
    }
    vehicle::DriveControls& controls() { return *at("CarCanvas").get<vehicle::DriveControls>(); }
    // On screen: active, and its picture drawn.
    bool visible(const std::string& path) {
        const auto* image = at(path).get<engine::Image>();
        return shown(path) && image != nullptr && image->isActiveAndEnabled();
    }
    int onScreen(std::initializer_list<const char*> paths) {
        return static_cast<int>(std::count_if(paths.begin(), paths.end(), [this](const char* p) { return visible(p); }));
    }
    void touchCourse() {
        engine.input().pushPointer({1, engine::PointerPhase::Down, {640.0f, 480.0f}});
        frames(1);
        engine.input().pushPointer({1, engine::PointerPhase::Up, {640.0f, 480.0f}});
        frames(1);
    }
};

bool under(const engine::Object* o, const engine::Object& root) {
    for (; o != nullptr; o = o->parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

// Where a graphic under `root` comes in the draw order: the first and the last (-1: none).
std::pair<long, long> drawSpan(const engine::Scene& scene, const engine::Object& root) {
    const std::vector<engine::Graphic*> order = engine::Graphic::inDrawOrder(scene);
    std::pair<long, long> span{-1, -1};
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (under(&order[i]->object(), root)) {
            span.first = span.first < 0 ? static_cast<long>(i) : span.first;
            span.second = static_cast<long>(i);
        }
    }
    return span;
}

TEST(TouchControls, DrawnUnderEveryPanelThatCoversPlay) {
    TouchRun r(OnScreenChoice::Always);
    ASSERT_TRUE(r.controls().controlsShown());
    for (const char* cover : {"PausePanel", "LevelFailPanel", "LevelCompletePanel", "CheckpointPanel", "HUD/CheckpointMsg"}) {
        engine::Object& panel = r.at(cover);
        panel.setActive(true);
        const long controlsTop = drawSpan(r.scene(), r.at("CarCanvas")).second;
        const long coverBottom = drawSpan(r.scene(), panel).first;
        ASSERT_GE(controlsTop, 0);
        ASSERT_GE(coverBottom, 0) << cover;
        EXPECT_LT(controlsTop, coverBottom) << cover;
        panel.setActive(false);
    }
    // And a touch where a control and the pause panel meet goes to the panel.
    r.at("PausePanel").setActive(true);
    const glm::vec2 gas = r.at("CarCanvas/Gas").get<engine::RectTransform>()->center();
    EXPECT_TRUE(under(r.engine.system<engine::EventSystem>().receiverAt(gas), r.at("PausePanel")));
}

struct ButtonsCase {
    OnScreenChoice choice;
    bool touch;          // a touch on the course first
    bool controlsShown;  // the driving controls' own pause and camera then show
};

class OnePauseOneCamera : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(OnePauseOneCamera, OnScreenWhateverShows) {
    const ButtonsCase& c = GetParam();
    TouchRun r(c.choice);
    if (c.touch) {
        r.touchCourse();
    }
    EXPECT_EQ(r.controls().controlsShown(), c.controlsShown);
    EXPECT_EQ(r.onScreen({"HUD/Pause", "CarCanvas/PauseControl"}), 1);
    EXPECT_EQ(r.onScreen({"HUD/Camera", "CarCanvas/CameraView"}), 1);
    EXPECT_EQ(r.visible("CarCanvas/PauseControl"), c.controlsShown);
    // The HUD buttons with no twin stay.
    EXPECT_TRUE(r.visible("HUD/Control"));
}

INSTANTIATE_TEST_SUITE_P(Choices, OnePauseOneCamera,
                         ::testing::Values(ButtonsCase{OnScreenChoice::Auto, false, false},
                                           ButtonsCase{OnScreenChoice::Auto, true, true},
                                           ButtonsCase{OnScreenChoice::Always, false, true},
                                           ButtonsCase{OnScreenChoice::Never, true, false}));

TEST(TouchControls, TheCountdownShowsTheHudPauseAlone) {
    GameplayRun r;
    game::ProfileStore::writeInt(game::ProfileKeys::kOnScreenControls, static_cast<int>(OnScreenChoice::Always));
    r.frames(1);
    GamePlay::Instance->skip();
    r.seconds(2.0);
    EXPECT_FALSE(r.shown("CarCanvas"));
    EXPECT_TRUE(r.shown("HUD/Pause"));
    EXPECT_TRUE(r.shown("HUD/Camera"));
}

// In Auto the keyboard drives without controls on the road; a touch brings them and the
// keyboard, driving on for a few seconds, takes them away again.
TEST(TouchControls, AutoFollowsTheLastWayOfDriving) {
    TouchRun r(OnScreenChoice::Auto);
    EXPECT_FALSE(r.controls().controlsShown());
    r.engine.input().setKey("Up", true);
    r.seconds(1.0);
    EXPECT_GT(r.car().get<vehicle::CarController>()->forwardSpeed(), 1.0f);
    r.touchCourse();
    EXPECT_TRUE(r.controls().controlsShown());
    r.seconds(vehicle::DriveControls::kHideAfterSeconds + 0.2);
    EXPECT_FALSE(r.controls().controlsShown());
}

TEST(TouchControls, ADamagedStoredChoiceReadsAsAuto) {
    for (int stored : {-1, 3, 17}) {
        GameplayRun r;
        game::ProfileStore::writeInt(game::ProfileKeys::kOnScreenControls, stored);
        EXPECT_EQ(game::storedOnScreenChoice(), OnScreenChoice::Auto) << stored;
    }
}

}  // namespace
