// The camera-view blocks of the player car, entered through the trigger hook on a small fixture:
// which blocks run for which view number, how long they last and how much of it is slow motion.
#include "LevelTestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/PlayerScript.h"

#include <gtest/gtest.h>

#include <array>

using leveltest::World;

namespace {

struct ViewScene {
    game::PlayerScript* player = nullptr;
    engine::Object* cinema = nullptr;
    engine::Object* dancer = nullptr;
    engine::Object* trigger = nullptr;
    engine::BoxCollider* volume = nullptr;
    engine::AudioSource* sound = nullptr;
    void build(engine::Scene& s) {
        cinema = &s.createObject("RandomCameraView");
        auto& animator = cinema->add<engine::Animator>();
        for (int v = 1; v <= 30; ++v) {
            animator.addState("cam" + std::to_string(v), "move");
        }
        cinema->setActive(false);
        dancer = &s.createObject("dancegirl");
        dancer->setActive(false);
        engine::Object& car = s.createObject("Car #1");
        car.setTag("Player");
        player = &car.add<game::PlayerScript>();
        player->RandomCameraView = cinema;
        player->dancegirl = dancer;
        for (int v = 1; v <= 30; ++v) {
            player->CamViewsString.push_back("cam" + std::to_string(v));
        }
        trigger = &s.createObject("CamView");
        trigger->transform().setPosition({0.0f, 500.0f, 0.0f});
        trigger->setTag("camView");
        volume = &trigger->add<engine::BoxCollider>();
        volume->setTrigger(true);
        sound = &trigger->add<engine::AudioSource>();
        s.createObject("Stunt", trigger).setActive(false);
        s.createObject("Banner", trigger);
    }
};

struct Trace {
    double total = 0.0;         // game time from the entry to the end of the sequence, s
    double slow = 0.0;          // game time spent at time scale 0.3, s
    double cinemaHidden = -1;   // game time at which the cinematic camera was first hidden again
    bool dancerSeen = false;
    bool stuntSeen = false;
    bool bannerHidden = false;
};

Trace enter(World& w, ViewScene& v, int view) {
    game::PlayerScript::camView = view - 1;
    v.player->onTriggerEnter(*v.volume);
    EXPECT_EQ(game::PlayerScript::camView, view);
    EXPECT_TRUE(v.cinema->activeSelf());
    EXPECT_TRUE(v.cinema->get<engine::Animator>()->getBool("cam" + std::to_string(view)));
    EXPECT_FALSE(v.volume->enabled()) << "the trigger acts once";
    Trace t;
    for (int frame = 0; frame < 600 && w.scene().sequences().running() > 0; ++frame) {
        const float scale = w.engine.time().timeScale();
        w.frames(1);
        const double step = w.engine.time().gameDelta();
        t.total += step;
        if (scale == 0.3f) {
            t.slow += step;
        }
        if (t.cinemaHidden < 0 && !v.cinema->activeSelf()) {
            t.cinemaHidden = t.total;
        }
        t.dancerSeen = t.dancerSeen || v.dancer->activeSelf();
        t.stuntSeen = t.stuntSeen || v.trigger->child(0)->activeSelf();
        t.bannerHidden = t.bannerHidden || !v.trigger->child(1)->activeSelf();
    }
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(v.trigger->child(0)->activeSelf()) << "the stunt effect ends hidden";
    EXPECT_FALSE(v.dancer->activeSelf());
    return t;
}

}  // namespace

TEST(CameraView, EachViewRunsItsBlocksForTheirTimesWithTheirSlowMotion) {
    struct Case {
        int view;
        double total;         // s of game time
        double slow;          // s of it at 0.3
        double cinemaHidden;  // s
        bool dancer;
        bool bannerHidden;
        const char* why;
    };
    const std::array<Case, 5> cases{{
        {4, 2.0, 0.7, 1.2, true, false, "the dancer's block, then the common one"},
        {5, 1.5, 0.7, 0.7, false, true, "its own block hides the banner, then the common one"},
        {8, 1.6, 0.8, 0.8, false, false, "its own block plays the trigger's sound, then the common one"},
        {24, 0.7, 0.3, 0.7, false, true, "its own block only"},
        {3, 0.8, 0.4, 0.8, false, false, "the common block only"},
    }};
    for (const Case& c : cases) {
        ViewScene v;
        World w([&](engine::Scene& s) { v.build(s); });
        w.frames(1);
        const Trace t = enter(w, v, c.view);
        EXPECT_NEAR(t.total, c.total, 0.03) << c.why;
        EXPECT_NEAR(t.slow, c.slow, 0.03) << c.why;
        EXPECT_NEAR(t.cinemaHidden, c.cinemaHidden, 0.03) << c.why;
        EXPECT_EQ(t.dancerSeen, c.dancer) << c.why;
        EXPECT_TRUE(t.stuntSeen) << c.why;
        EXPECT_EQ(t.bannerHidden, c.bannerHidden) << c.why;
    }
}

// Each block tests camView when it is reached: a view entered during view 4's dancer block
// raises the count, and the blocks after it run as view 5's.
TEST(CameraView, BlocksReadTheCountWhenTheyAreReached) {
    ViewScene v;
    World w([&](engine::Scene& s) { v.build(s); });
    w.frames(1);
    game::PlayerScript::camView = 3;
    v.player->onTriggerEnter(*v.volume);
    w.run(0.1);
    EXPECT_TRUE(v.dancer->activeSelf());
    game::PlayerScript::camView = 5;
    w.run(6.0);
    EXPECT_EQ(w.scene().sequences().running(), 0u);
    EXPECT_FALSE(v.trigger->child(1)->activeSelf()) << "view 5's block hid the banner";
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.0f);
}
