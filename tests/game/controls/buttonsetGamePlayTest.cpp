// The layout in play: the driving controls take the stored layout each time they are shown, only
// where a property's flag is set, or the captured defaults after a reset; and they still drive.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonsetGamePlay.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DriveButton.h"
#include "vehicle/DriveControls.h"
#include "vehicle/SteeringWheel.h"

#include <gtest/gtest.h>

#include <filesystem>

using game::kControlPlaces;
using game::kLayoutButtonCount;
using game::kLayoutScale;
using game::ProfileStore;

namespace {

// Builds a set of driving controls under a hidden canvas, shows them and reads back their place,
// scale and opacity. A test writes its keys to the profile first, then calls enterLevel, which
// builds the scene, and showControls, which activates the canvas and so has the layout applied.
// With no "Choice" stored, a property is taken only where its flag is exactly 1; with "Choice" at
// 2 the captured defaults are used instead. One index k names the same control in the table, the
// fixture and the keys.
constexpr int kFixtureScene = 7;
// The opacity the fixture gives each image; a control still showing it was left alone by the
// layout.
constexpr float kDesignedAlpha = 0.55f;
constexpr float kWheelScale = 0.9f;  // a control designed at a scale of its own

// Driving controls built as the gameplay scene builds them, hidden until the test shows them.
struct PlayWorld {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    // This and the pointers below are filled by the scene builder, so they are null until
    // enterLevel has run.
    engine::Object* canvas = nullptr;
    std::array<engine::Object*, kLayoutButtonCount> controls{};
    vehicle::DriveControls* drive = nullptr;
    game::buttonsetGamePlay* layout = nullptr;

    PlayWorld() {
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        engine::Log::clear();
        engine.system<engine::EventSystem>();
        engine.scenes().registerScene(kFixtureScene, "PlayFixture", [this](engine::Scene& s) {
            canvas = &s.createObject("CarCanvas");
            // Switched off before anything is added under it, so the first showing is the one the
            // test asks for.
            canvas->setActive(false);
            for (int k = 0; k < kLayoutButtonCount; ++k) {
                const game::ControlPlace& place = kControlPlaces[static_cast<std::size_t>(k)];
                engine::Object& o = s.createObject(place.name, canvas);
                o.transform().setPosition({place.position, 0.0f});
                // The wheel, control 4, gets its own scale so that a scale left alone can be told
                // from one set to kLayoutScale.
                const float scale = k == 4 ? kWheelScale : kLayoutScale;
                o.transform().setLocalScale({scale, scale, kLayoutScale});
                o.add<engine::RectTransform>(place.size);
                o.add<engine::Image>(glm::vec4(1.0f, 1.0f, 1.0f, kDesignedAlpha), place.shape);
                if (k == 4) {
                    o.add<vehicle::SteeringWheel>();
                } else {
                    // The index doubles as the action number, so the order of the table and the
                    // order of DriveAction have to agree.
                    o.add<vehicle::DriveButton>(static_cast<vehicle::DriveAction>(k));
                }
                controls[static_cast<std::size_t>(k)] = &o;
            }
            drive = &canvas->add<vehicle::DriveControls>();
            // The driving code and the layout get the same pointers in the same order, so moving a
            // control in one moves it for the other.
            drive->controls = controls;
            layout = &canvas->add<game::buttonsetGamePlay>();
            layout->btn = controls;
        });
    }
    ~PlayWorld() {
        // The scene goes while the store is still current; the pointer is then cleared before the
        // store member itself is destroyed.
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    void enterLevel() {
        engine.scenes().loadSceneNow(kFixtureScene);
        // A frame with the canvas still hidden, so showing the controls is a separate, later step.
        host.runFrames(1);
    }
    void showControls() {
        canvas->setActive(true);
        host.runFrames(1);
    }
    glm::vec3 position(int k) const { return controls[static_cast<std::size_t>(k)]->transform().position(); }
    glm::vec3 scale(int k) const { return controls[static_cast<std::size_t>(k)]->transform().localScale(); }
    float alpha(int k) const { return controls[static_cast<std::size_t>(k)]->get<engine::Image>()->color.a; }
    // What an untouched control reports: the wheel differs in x and y only, its z being
    // kLayoutScale like the others'.
    glm::vec3 designedScale(int k) const {
        const float s = k == 4 ? kWheelScale : kLayoutScale;
        return {s, s, kLayoutScale};
    }
};

glm::vec3 designed(int k) { return {kControlPlaces[static_cast<std::size_t>(k)].position, 0.0f}; }

}  // namespace

TEST(buttonsetGamePlay, WithNothingStoredNoControlChanges) {
    PlayWorld w;
    w.enterLevel();
    w.showControls();
    // An empty store holds no flag, so each control must still match what the fixture gave it.
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        EXPECT_EQ(w.position(k), designed(k)) << k;
        EXPECT_EQ(w.scale(k), w.designedScale(k)) << k;
        EXPECT_EQ(w.alpha(k), kDesignedAlpha) << k;
    }
}

// A hand-edited profile: values that are not numbers, or lie off the screen or outside any size a
// control can have, leave that control as designed and are logged; a sound value still applies.
TEST(buttonsetGamePlay, DamagedStoredValuesLeaveTheControlAsDesigned) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int control;
        float opacity, size, x, y;
    };
    // Each row spoils opacity, size and position in different ways. Control 3, for one, has an
    // opacity above 1, a size of 0 and an x left of the screen.
    const std::array<Case, 4> cases{{{0, nan, inf, nan, 100.0f},
                                     {1, -0.5f, 40.0f, 5000.0f, 100.0f},
                                     {2, inf, -1.0f, 100.0f, -inf},
                                     {3, 1.5f, 0.0f, -20.0f, 100.0f}}};
    PlayWorld w;
    for (const Case& c : cases) {
        // The index written twice makes the flag key: control 3 has its opacity in t3 and the flag
        // for it in t33.
        const std::string kk = std::to_string(c.control) + std::to_string(c.control);
        ProfileStore::writeFloat("t" + std::to_string(c.control), c.opacity);
        ProfileStore::writeFloat("t" + kk, 1.0f);
        ProfileStore::writeFloat("s" + std::to_string(c.control), c.size);
        ProfileStore::writeFloat("s" + kk, 1.0f);
        ProfileStore::writeFloat("ButtonX" + std::to_string(c.control), c.x);
        ProfileStore::writeFloat("ButtonY" + std::to_string(c.control), c.y);
        // There is one flag for the whole position, kept under the X key; Y and Z have none of
        // their own.
        ProfileStore::writeFloat("ButtonX" + kk, 1.0f);
    }
    ProfileStore::writeFloat("t5", 0.3f);  // a sound value beside them
    ProfileStore::writeFloat("t55", 1.0f);
    w.enterLevel();
    w.showControls();
    for (const Case& c : cases) {
        // Position is refused as a whole: control 0 has a usable y of 100 beside its NaN x, and
        // neither is taken.
        EXPECT_EQ(w.position(c.control), designed(c.control)) << c.control;
        EXPECT_EQ(w.scale(c.control), w.designedScale(c.control)) << c.control;
        EXPECT_EQ(w.alpha(c.control), kDesignedAlpha) << c.control;
    }
    // Control 5 shows that bad values elsewhere do not stop the rest of the layout from being
    // applied.
    EXPECT_EQ(w.alpha(5), 0.3f);
    EXPECT_TRUE(engine::Log::contains("off the screen"));
    EXPECT_TRUE(engine::Log::contains("not in 0..1"));
}

TEST(buttonsetGamePlay, ThePlayersLayoutAppliesEachPropertyOnlyWhereItsFlagIsSetInEitherControlMode) {
    for (const auto mode : {vehicle::ControlMode::SteeringWheel, vehicle::ControlMode::Buttons}) {
        // A new world for each mode, so the second pass starts from an empty store and an unbuilt
        // scene.
        PlayWorld w;
        vehicle::DriveControls::setControlMode(w.engine, mode);
        // Control 3 was dragged; control 1's opacity and control 11's size were set. Button 1's
        // opacity flag and button 11's opacity are different keys, and only the flag counts.
        ProfileStore::writeFloat("ButtonX3", 400.0f);
        ProfileStore::writeFloat("ButtonY3", 300.0f);
        ProfileStore::writeFloat("ButtonZ3", 0.0f);
        ProfileStore::writeFloat("ButtonX33", 1.0f);
        ProfileStore::writeFloat("t1", 0.7f);
        // Doubling the index would give t11 here, which is already control 11's opacity, so
        // control 1's flag has a key of its own.
        ProfileStore::writeFloat("t11#flag", 1.0f);
        ProfileStore::writeFloat("t11", 0.3f);
        ProfileStore::writeFloat("s11", 0.6f);
        // Control 11 doubled is 1111, which meets no other control's key.
        ProfileStore::writeFloat("s1111", 1.0f);
        // Values without their flag, and a flag that is not exactly 1, change nothing.
        ProfileStore::writeFloat("ButtonX5", 10.0f);
        ProfileStore::writeFloat("s6", 0.7f);
        ProfileStore::writeFloat("s66", 0.5f);
        w.enterLevel();
        w.showControls();
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            EXPECT_EQ(w.position(k), k == 3 ? glm::vec3(400.0f, 300.0f, 0.0f) : designed(k)) << k;
            EXPECT_EQ(w.alpha(k), k == 1 ? 0.7f : kDesignedAlpha) << k;
            // A stored size sets x and y alone; z stays at kLayoutScale.
            EXPECT_EQ(w.scale(k), k == 11 ? glm::vec3(0.6f, 0.6f, kLayoutScale) : w.designedScale(k)) << k;
        }
        EXPECT_EQ(w.layout->alphavalue1, 0.7f);
        EXPECT_EQ(w.layout->scalevalue11, 0.6f);
        // t11 holds 0.3, but control 11's own opacity flag was not written, so the field stays at
        // 0.
        EXPECT_EQ(w.layout->alphavalue11, 0.0f);
        // The mode shows the wheel or the steer buttons; the layout is the same either way.
        EXPECT_EQ(w.controls[4]->activeSelf(), mode == vehicle::ControlMode::SteeringWheel);
    }
}

TEST(buttonsetGamePlay, AfterAResetEveryControlTakesTheDefaultsWhateverItWasDesignedAs) {
    PlayWorld w;
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        // A different x for each control, 130 for control 3 and 210 for control 11, so defaults
        // given to the wrong control would show.
        ProfileStore::writeFloat(game::ProfileKeys::buttonRX(k), 100.0f + 10.0f * static_cast<float>(k));
        ProfileStore::writeFloat(game::ProfileKeys::buttonRY(k), 200.0f);
        ProfileStore::writeFloat(game::ProfileKeys::buttonRZ(k), 0.0f);
    }
    ProfileStore::writeFloat("ButtonX33", 1.0f);  // a stored layout the defaults win over
    ProfileStore::writeFloat("t22", 1.0f);
    ProfileStore::writeFloat("t2", 0.3f);
    ProfileStore::writeFloat("Choice", 2.0f);
    w.enterLevel();
    w.showControls();
    EXPECT_TRUE(engine::Log::contains("[controls] choice 2"));
    for (int k = 0; k < kLayoutButtonCount; ++k) {
        EXPECT_EQ(w.position(k), glm::vec3(100.0f + 10.0f * static_cast<float>(k), 200.0f, 0.0f)) << k;
        // Only positions are stored as defaults in this test; size and opacity come back as
        // constants. The wheel therefore goes from 0.9 to kLayoutScale.
        EXPECT_EQ(w.scale(k), glm::vec3(kLayoutScale)) << k;
        EXPECT_EQ(w.alpha(k), game::kControlOpacity) << k;
    }
}

TEST(buttonsetGamePlay, DefaultsNeverCapturedPutTheControlsAtTheOriginAndOtherModesChangeNothing) {
    {
        PlayWorld w;
        ProfileStore::writeFloat("Choice", 2.0f);
        w.enterLevel();
        w.showControls();
        // Default positions that were not written read as 0, and the reset applies them without
        // holding the control back.
        EXPECT_EQ(w.position(0), glm::vec3(0.0f));
        EXPECT_EQ(w.position(11), glm::vec3(0.0f));
    }
    // Neither the defaults nor the flagged position of control 3 may be used for these values. 0.5
    // would pass for 0 if it were cut to an integer, and -2 for 2 if its sign were dropped.
    for (const float mode : {1.0f, 0.5f, -2.0f}) {
        PlayWorld w;
        ProfileStore::writeFloat("Choice", mode);
        ProfileStore::writeFloat("ButtonX33", 1.0f);
        ProfileStore::writeFloat("ButtonX3", 400.0f);
        w.enterLevel();
        w.showControls();
        EXPECT_EQ(w.position(3), designed(3)) << mode;
        EXPECT_EQ(w.scale(4), w.designedScale(4)) << mode;
    }
}

TEST(buttonsetGamePlay, EachShowingAppliesTheLayoutAfreshAndAnArrangedControlDrives) {
    PlayWorld w;
    ProfileStore::writeFloat("ButtonX0", 640.0f);
    ProfileStore::writeFloat("ButtonY0", 420.0f);
    ProfileStore::writeFloat("ButtonX00", 1.0f);
    ProfileStore::writeFloat("s0", 0.6f);
    ProfileStore::writeFloat("s00", 1.0f);
    w.enterLevel();
    w.showControls();
    // An ASSERT, because the second showing below proves nothing unless the first one placed the
    // control.
    ASSERT_EQ(w.position(0), glm::vec3(640.0f, 420.0f, 0.0f));
    // Moved away by hand, so the control can be back at 640, 420 only if the next showing applies
    // the layout again. The scene is not reloaded in between.
    w.controls[0]->transform().setPosition({10.0f, 10.0f, 0.0f});
    w.canvas->setActive(false);
    w.showControls();
    EXPECT_EQ(w.position(0), glm::vec3(640.0f, 420.0f, 0.0f));

    // A finger where the player put the gas pedal drives; where it was designed, nothing.
    auto& events = w.engine.system<engine::EventSystem>();
    events.processPointer({1, engine::PointerPhase::Down, glm::vec2(designed(0))});
    EXPECT_EQ(w.drive->read().throttle, 0.0f);
    // Lifted again so that pointer 1 is not still down when pointer 2 is tried.
    events.processPointer({1, engine::PointerPhase::Up, glm::vec2(designed(0))});
    // The stored size counts too: 0.6 makes the pedal 144 px wide, so 65 px off its middle is on it.
    events.processPointer({2, engine::PointerPhase::Down, {705.0f, 420.0f}});
    // Half of 144 is 72, so 65 px is inside. At a scale of 0.4166667 the same pedal would be 100
    // px wide and the finger would miss it.
    EXPECT_EQ(w.drive->read().throttle, 1.0f);
    events.processPointer({2, engine::PointerPhase::Up, {705.0f, 420.0f}});
    // Throttle lasts only as long as the press, so lifting the finger must bring it back to 0.
    EXPECT_EQ(w.drive->read().throttle, 0.0f);
}
