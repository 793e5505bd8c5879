// What the player feels of the car meeting the world: knocks on barriers, landings, the sea.
#include "LevelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/ImpactFeedback.h"
#include "game/level/SparkBurst.h"
#include "game/level/SplashFeedback.h"
#include "game/level/WindRush.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

using leveltest::World;

namespace {

// A real car above a wide static floor, with both feedback components, their sound and a follow camera.
struct FeelScene {
    float dropHeight = 0.0f;  // m above a start just clear of the floor (below zero: set on its wheels)
    bool floor = true;        // without it nothing is under the car
    vehicle::CarController* car = nullptr;
    game::ImpactFeedback* impacts = nullptr;
    game::SplashFeedback* splash = nullptr;
    engine::AudioSource* sound = nullptr;
    vehicle::CarCamera* camera = nullptr;
    engine::BoxCollider* wall = nullptr;
    void build(engine::Scene& s) {
        if (floor) {
            engine::Object& ground = s.createObject("Floor");
            ground.transform().setPosition({0.0f, -1.0f, 0.0f});
            ground.add<engine::BoxCollider>(glm::vec3(200.0f, 2.0f, 200.0f));
        }
        engine::Object& w = s.createObject("Barrier");
        w.transform().setPosition({0.0f, 1.0f, -80.0f});
        wall = &w.add<engine::BoxCollider>(glm::vec3(20.0f, 2.0f, 1.0f));
        vehicle::CarParts parts = vehicle::buildCar(s, vehicle::CarSettings{}, "Car");
        car = parts.controller;
        car->inputSource = vehicle::InputSource::Script;
        parts.root->transform().setPosition({0.0f, 0.6f + dropHeight, 0.0f});
        engine::Object& soundObject = s.createObject("FeedbackSound", parts.root);
        sound = &soundObject.add<engine::AudioSource>();
        impacts = &parts.root->add<game::ImpactFeedback>();
        impacts->sound = sound;
        impacts->impactClip = audiotest::secondsClip(0.3);
        impacts->landClip = audiotest::secondsClip(0.3);
        splash = &parts.root->add<game::SplashFeedback>();
        splash->sound = sound;
        splash->splashClip = audiotest::secondsClip(0.3);
        engine::Object& cam = s.createObject("CarCam");
        camera = &cam.add<vehicle::CarCamera>();
        camera->setTarget(car);
    }
};

// A solid contact with the barrier, the two sides closing at `speed` along its normal.
engine::Collision knock(engine::BoxCollider& wall, float speed, const glm::vec3& at) {
    engine::Collision c;
    c.collider = &wall;
    c.relativeVelocity = {0.0f, 0.0f, speed};
    c.contacts.push_back({at, {0.0f, 0.0f, 1.0f}, -0.01f});
    return c;
}

std::size_t sparkBursts(engine::Scene& s) { return s.findComponents<game::SparkBurst>().size(); }

TEST(ImpactFeedback, AKnockAtSpeedSoundsLouderTheHarderItIsAndASoftTouchStaysSilent) {
    FeelScene feel;
    World world([&](engine::Scene& s) { feel.build(s); });
    world.frames(2);
    struct Case {
        float speed;  // m/s
        bool heard;
    };
    const Case cases[] = {{1.0f, false}, {2.9f, false}, {5.0f, true}, {10.0f, true}, {16.0f, true}, {40.0f, true}};
    float previous = 0.0f;
    int heard = 0;
    for (const Case& c : cases) {
        const std::size_t burstsBefore = sparkBursts(world.scene());
        feel.impacts->onCollisionEnter(knock(*feel.wall, c.speed, {0.0f, 0.8f, -79.5f}));
        SCOPED_TRACE(c.speed);
        if (!c.heard) {
            EXPECT_EQ(feel.impacts->impacts().count, heard);
            EXPECT_EQ(sparkBursts(world.scene()), burstsBefore) << "no sparks for a touch";
            EXPECT_FALSE(feel.sound->isPlaying());
            EXPECT_EQ(feel.camera->shakeAmount(), 0.0f);
            continue;
        }
        ++heard;
        EXPECT_EQ(feel.impacts->impacts().count, heard);
        EXPECT_GT(feel.impacts->impacts().volume, previous) << "harder knocks are louder";
        EXPECT_LE(feel.impacts->impacts().volume, 1.0f);
        EXPECT_TRUE(feel.sound->isPlaying());
        EXPECT_EQ(sparkBursts(world.scene()), burstsBefore + 1);
        EXPECT_GT(feel.camera->shakeAmount(), 0.0f);
        EXPECT_LE(feel.camera->shakeAmount(), vehicle::CarCamera::kMaxShake);
        previous = feel.impacts->impacts().volume;
    }
    EXPECT_FLOAT_EQ(previous, 1.0f) << "past the hardest knock the volume is full";
}

TEST(ImpactFeedback, SparksAndShakeFadeWithinASecond) {
    FeelScene feel;
    World world([&](engine::Scene& s) { feel.build(s); });
    world.frames(2);
    feel.impacts->onCollisionEnter(knock(*feel.wall, 15.0f, {0.0f, 0.8f, -79.5f}));
    ASSERT_EQ(sparkBursts(world.scene()), 1u);
    world.run(1.0);
    EXPECT_EQ(sparkBursts(world.scene()), 0u);
    EXPECT_EQ(feel.camera->shakeAmount(), 0.0f);
}

// Drops the car from `height` and returns the landing cue heard when it meets the floor.
game::FeedbackCue landingFrom(float height) {
    FeelScene feel;
    feel.dropHeight = height;
    World world([&](engine::Scene& s) { feel.build(s); });
    world.run(3.0);
    return feel.impacts->landings();
}

TEST(ImpactFeedback, TheLandingThudGrowsWithTheDrop) {
    const game::FeedbackCue hop = landingFrom(-0.2f);
    const game::FeedbackCue jump = landingFrom(2.0f);
    const game::FeedbackCue fall = landingFrom(8.0f);
    EXPECT_EQ(hop.count, 0) << "a car set down on its wheels settles without a thud";
    ASSERT_EQ(jump.count, 1);
    ASSERT_EQ(fall.count, 1);
    EXPECT_GT(fall.volume, jump.volume);
    EXPECT_GT(jump.volume, 0.0f);
}

TEST(SplashFeedback, TheSeaSplashesOnceAndHoldsTheCarJustUnderItsSurface) {
    FeelScene feel;
    feel.dropHeight = 30.0f;
    engine::BoxCollider* sea = nullptr;
    engine::BoxCollider* band = nullptr;
    feel.floor = false;  // nothing under the sea, as on the courses
    // The zones stand far away: the hooks are called directly.
    auto failZone = [](engine::Scene& s, const char* name) {
        engine::Object& zone = s.createObject(name);
        zone.setTag("fail");
        zone.transform().setPosition({0.0f, -500.0f, 0.0f});
        auto& volume = zone.add<engine::BoxCollider>(glm::vec3(10.0f));
        volume.setTrigger(true);
        return &volume;
    };
    World world([&](engine::Scene& s) {
        feel.build(s);
        sea = failZone(s, "Sea");
        band = failZone(s, "Band");
    });
    world.frames(2);
    feel.splash->onTriggerEnter(*band);
    EXPECT_FALSE(feel.splash->splashed()) << "a fail band under the road is not the sea";
    feel.splash->onTriggerEnter(*sea);
    const float surface = feel.car->transform().position().y;
    feel.splash->onTriggerEnter(*sea);
    EXPECT_EQ(feel.splash->splashes(), 1);
    EXPECT_EQ(feel.camera->target(), nullptr) << "the camera stays above the water";
    EXPECT_TRUE(feel.sound->isPlaying());
    world.run(4.0);
    EXPECT_TRUE(feel.splash->held());
    const float y = feel.car->transform().position().y;
    EXPECT_LT(y, surface - 1.0f) << "the car goes under";
    EXPECT_GT(y, surface - game::SplashFeedback::kSinkDepth - 1.0f) << "and no further than just under the surface";
}

}  // namespace

namespace {

TEST(WindRush, SilentWhenSlowAndGrowingWithSpeed) {
    EXPECT_EQ(game::WindRush::volumeAt(0.0f), 0.0f);
    EXPECT_EQ(game::WindRush::volumeAt(game::WindRush::kQuietBelow), 0.0f);
    float previous = 0.0f;
    for (float speed : {12.0f, 20.0f, 30.0f, 45.0f}) {
        const float v = game::WindRush::volumeAt(speed);
        EXPECT_GT(v, previous) << speed << " m/s";
        previous = v;
    }
    EXPECT_FLOAT_EQ(game::WindRush::volumeAt(80.0f), game::WindRush::kFullVolume);
}

}  // namespace
