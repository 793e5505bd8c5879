// What the player feels and hears of the car meeting the world (knocks on barriers, landings, the
// sea, nitro, skids) and of the run (the start's go, the finish, a failure).
#include "GameplaySceneSupport.h"
#include "LevelTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/ImpactFeedback.h"
#include "game/level/LandingSquash.h"
#include "game/level/NitroRush.h"
#include "game/level/RunCues.h"
#include "game/level/ScrapeFeedback.h"
#include "game/level/SkidMarkPool.h"
#include "game/level/SkidMarks.h"
#include "game/level/SkidSound.h"
#include "game/level/SparkBurst.h"
#include "game/level/SplashFeedback.h"
#include "game/level/WindRush.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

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
    // Box sizes are full extents: the floor, 2 m high and centred at y = -1, has its top at y = 0,
    // and the barrier, 1 m thick and centred at z = -80, has its near face at z = -79.5, where the
    // tests place their knocks.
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
        // The tests drive the car through setInputs or by setting its body's velocity.
        car->inputSource = vehicle::InputSource::Script;
        parts.root->transform().setPosition({0.0f, 0.6f + dropHeight, 0.0f});
        engine::Object& soundObject = s.createObject("FeedbackSound", parts.root);
        sound = &soundObject.add<engine::AudioSource>();
        impacts = &parts.root->add<game::ImpactFeedback>();
        // Impacts, landings and splashes share this one source, so isPlaying alone does not tell
        // which of them sounded; the tests read the components' own counts as well.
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
    // The velocity lies along the contact normal below, so its part along that normal is exactly
    // `speed`.
    c.relativeVelocity = {0.0f, 0.0f, speed};
    c.contacts.push_back({at, {0.0f, 0.0f, 1.0f}, -0.01f});
    return c;
}

// Counts the bursts present in the scene now, not those ever made, so the number falls again as
// bursts go away.
std::size_t sparkBursts(engine::Scene& s) { return s.findComponents<game::SparkBurst>().size(); }

TEST(ImpactFeedback, AKnockAtSpeedSoundsLouderTheHarderItIsAndASoftTouchStaysSilent) {
    FeelScene feel;
    World world([&](engine::Scene& s) { feel.build(s); });
    world.frames(2);
    struct Case {
        float speed;  // m/s
        bool heard;
    };
    // The order matters. The silent speeds come first because the sound and the shake are not
    // reset between cases, and the speeds rise so that each volume can be compared with the one
    // before. A knock of 2.9 m/s is still a touch, and 40 m/s is far enough to reach full volume.
    const Case cases[] = {{1.0f, false}, {2.9f, false}, {5.0f, true}, {10.0f, true}, {16.0f, true}, {40.0f, true}};
    float previous = 0.0f;
    int heard = 0;
    for (const Case& c : cases) {
        // No frame runs between the cases, so earlier bursts are still in the scene and the new
        // one is counted against this number.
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
    // The hook is called by hand, so the knock's speed and place are exact and the car need not be
    // driven 79 m to the barrier.
    feel.impacts->onCollisionEnter(knock(*feel.wall, 15.0f, {0.0f, 0.8f, -79.5f}));
    ASSERT_EQ(sparkBursts(world.scene()), 1u);
    world.run(1.0);
    EXPECT_EQ(sparkBursts(world.scene()), 0u);
    EXPECT_EQ(feel.camera->shakeAmount(), 0.0f);
}

TEST(ImpactFeedback, ABarrierKnockAmongTheDecksPointsOfOneRoadPieceIsMeasuredAtTheBarrier) {
    // A road piece is one collider: the deck's point, where the car only rolls, comes first.
    FeelScene feel;
    World world([&](engine::Scene& s) { feel.build(s); });
    world.frames(2);
    const glm::vec3 barrierPoint{0.9f, 0.8f, -79.5f};
    engine::Collision piece = knock(*feel.wall, 15.0f, barrierPoint);
    // The deck's normal points up while the velocity runs along z, so its closing speed is 0 m/s
    // against 15 at the barrier. Reading just the first contact would find nothing to sound.
    piece.contacts.insert(piece.contacts.begin(), {{0.0f, 0.0f, -79.0f}, {0.0f, 1.0f, 0.0f}, -0.01f});
    feel.impacts->onCollisionEnter(piece);
    EXPECT_EQ(feel.impacts->impacts().count, 1) << "the barrier closes at 15 m/s though the deck does not";
    // The volume has to be that of the full 15 m/s, neither zero from the deck nor a mean of the
    // two points.
    EXPECT_FLOAT_EQ(feel.impacts->impacts().volume, game::ImpactFeedback::strength(15.0f, 3.0f, 20.0f));
    const auto bursts = world.scene().findComponents<game::SparkBurst>();
    ASSERT_EQ(bursts.size(), 1u);
    // The two points differ in x (0.9 against 0) and in y (0.8 against 0), so these coordinates
    // tell which of them the sparks came from.
    const glm::vec3 at = bursts.front()->transform().position();
    EXPECT_FLOAT_EQ(at.x, barrierPoint.x);
    EXPECT_FLOAT_EQ(at.y, barrierPoint.y) << "the sparks fly from the barrier, not the deck";
}

// Drops the car from `height` and returns the landing cue heard when it meets the floor.
game::FeedbackCue landingFrom(float height) {
    FeelScene feel;
    feel.dropHeight = height;
    World world([&](engine::Scene& s) { feel.build(s); });
    // At 9.8 m/s² a fall of 8 m takes about 1.3 s, so three seconds see the highest drop used here
    // land and settle.
    world.run(3.0);
    // The cue is returned by value because the scene and its components end with this function.
    return feel.impacts->landings();
}

TEST(ImpactFeedback, TheLandingThudGrowsWithTheDrop) {
    // The start height is 0.6 m plus the drop, so -0.2 sets the car at 0.4 m, on its wheels.
    const game::FeedbackCue hop = landingFrom(-0.2f);
    const game::FeedbackCue jump = landingFrom(2.0f);
    const game::FeedbackCue fall = landingFrom(8.0f);
    EXPECT_EQ(hop.count, 0) << "a car set down on its wheels settles without a thud";
    ASSERT_EQ(jump.count, 1);
    ASSERT_EQ(fall.count, 1);
    // The 2 m drop must not already reach full volume, or the higher fall could not be louder.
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
        // Both zones get the same tag, size, place and trigger flag. They differ in name, which is
        // what the splash has to go by.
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
    // The band comes first, while nothing has splashed yet; after the sea's splash this check
    // could no longer tell the two apart.
    feel.splash->onTriggerEnter(*band);
    EXPECT_FALSE(feel.splash->splashed()) << "a fail band under the road is not the sea";
    feel.splash->onTriggerEnter(*sea);
    // No frame has run since the hook, so this is the car's height as it entered the water, and
    // the depths below are measured from it.
    const float surface = feel.car->transform().position().y;
    // Entering the sea a second time must not add a splash.
    feel.splash->onTriggerEnter(*sea);
    EXPECT_EQ(feel.splash->splashes(), 1);
    EXPECT_EQ(feel.camera->target(), nullptr) << "the camera stays above the water";
    EXPECT_TRUE(feel.sound->isPlaying());
    world.run(4.0);
    EXPECT_TRUE(feel.splash->held());
    const float y = feel.car->transform().position().y;
    // With no floor in the scene, four seconds of free fall would take the car some 78 m down.
    // Staying within kSinkDepth plus a metre therefore shows that it is held.
    EXPECT_LT(y, surface - 1.0f) << "the car goes under";
    EXPECT_GT(y, surface - game::SplashFeedback::kSinkDepth - 1.0f) << "and no further than just under the surface";
}

}  // namespace

namespace {

TEST(WindRush, SilentWhenSlowAndGrowingWithSpeed) {
    EXPECT_EQ(game::WindRush::volumeAt(0.0f), 0.0f);
    // The limit itself still counts as quiet, and the volume there is exactly zero.
    EXPECT_EQ(game::WindRush::volumeAt(game::WindRush::kQuietBelow), 0.0f);
    // Starting from zero means that 12 m/s must already be heard, so kQuietBelow has to lie under
    // it.
    float previous = 0.0f;
    for (float speed : {12.0f, 20.0f, 30.0f, 45.0f}) {
        const float v = game::WindRush::volumeAt(speed);
        EXPECT_GT(v, previous) << speed << " m/s";
        previous = v;
    }
    EXPECT_FLOAT_EQ(game::WindRush::volumeAt(80.0f), game::WindRush::kFullVolume);
}

}  // namespace

namespace {

// The real gameplay scene's run cues.
game::RunCues& runCues(leveltest::GameplayRun& r) {
    game::RunCues* cues = r.at("Cars").get<game::RunCues>();
    if (cues == nullptr) {
        // ASSERT macros need a function returning void, and this one returns a reference. An
        // exception still ends the test as failed.
        throw std::runtime_error("no run cues on the cars' holder");
    }
    return *cues;
}

std::string lastCue(leveltest::GameplayRun& r) {
    // Before the first cue there is no clip, and the name comes back empty.
    const engine::AudioClipRef& clip = runCues(r).lastHeard();
    return clip != nullptr ? clip->name() : "";
}

TEST(RunCues, TheGoChordPlaysWhenTheCountdownShowsGoAndNotBefore) {
    leveltest::GameplayRun r;
    r.seconds(6.1);
    r.click("HUD/Skip");
    // The countdown runs from the click, so 7.4 s stops just before go at 7.5 s and the 0.2 s
    // below steps just past it, to 7.6 s.
    r.seconds(7.4);  // three, two and one have been shown
    EXPECT_EQ(runCues(r).heard(), 0);
    r.seconds(0.2);  // go is shown at 7.5 s
    ASSERT_TRUE(r.shown("Counting/Go"));
    EXPECT_EQ(runCues(r).heard(), 1);
    EXPECT_EQ(lastCue(r), "go_chord");
    EXPECT_TRUE(runCues(r).sound->isPlaying());
    EXPECT_EQ(runCues(r).sound->category, engine::AudioCategory::Effects);
    r.seconds(2.0);
    EXPECT_EQ(runCues(r).heard(), 1) << "once per countdown";
}

TEST(RunCues, ARunEndsOnceWithTheFanfareOrTheFailSting) {
    struct Case {
        bool completed;  // the run's first end: the finish, else a failure
        const char* heard;
    };
    for (const Case c : {Case{true, "fanfare"}, Case{false, "fail"}}) {
        SCOPED_TRACE(c.heard);
        // Each case needs a run of its own, since a run gives its end cue once.
        leveltest::GameplayRun r;
        r.frames(2);
        EXPECT_EQ(runCues(r).heard(), 0) << "nothing before the run ends";
        // No frame follows before the checks, so the cue has to be given within the call itself.
        c.completed ? game::GamePlay::Instance->LevelComplete() : game::GamePlay::Instance->LevelFail();
        EXPECT_EQ(runCues(r).heard(), 1);
        EXPECT_EQ(lastCue(r), c.heard);
        // A fail zone touched again on the way down, or a fail after the finish, stays silent.
        game::GamePlay::Instance->LevelFail();
        // Both kinds of end are tried again, so in each case one repeats the first end and the
        // other contradicts it.
        game::GamePlay::Instance->LevelComplete();
        EXPECT_EQ(runCues(r).heard(), 1);
    }
}

// A car on its wheels on the floor, with its nitro and skid sounds.
struct DriveSounds {
    FeelScene feel;
    game::NitroRush* nitro = nullptr;
    game::SkidSound* skid = nullptr;
    // The scene's car must exist first: the two sounds hang on its object, and their sources are
    // made as its children.
    void build(engine::Scene& s) {
        feel.dropHeight = -0.2f;
        feel.build(s);
        engine::Object& car = feel.car->object();
        // Leaves the source's loop flag alone; the nitro test expects to find it set once the roar
        // is playing.
        auto loopOn = [&](const char* name) {
            auto& source = s.createObject(name, &car).add<engine::AudioSource>();
            source.clip = audiotest::secondsClip(0.5);
            return &source;
        };
        nitro = &car.add<game::NitroRush>();
        nitro->sound = loopOn("NitroSound");
        skid = &car.add<game::SkidSound>();
        skid->sound = loopOn("SkidSound");
    }
};

TEST(NitroRush, RoarsWhileTheBoostIsOnAndStopsWithIt) {
    DriveSounds d;
    World world([&](engine::Scene& s) { d.build(s); });
    // Half a second lets the car settle on the floor before the boost is tried.
    world.run(0.5);
    EXPECT_FALSE(d.nitro->sound->isPlaying()) << "silent without the boost";
    vehicle::DriveInputs boost;
    boost.boost = true;
    d.feel.car->setInputs(boost);
    world.frames(3);
    // If the car were not boosting, silence would say nothing about the sound, so the test stops
    // here in that case.
    ASSERT_TRUE(d.feel.car->boosting());
    EXPECT_TRUE(d.nitro->sound->isPlaying());
    EXPECT_TRUE(d.nitro->sound->loop);
    // Empty inputs release the boost.
    d.feel.car->setInputs({});
    world.frames(3);
    EXPECT_FALSE(d.nitro->sound->isPlaying());
}

TEST(SkidSound, TheTyresSquealWhenSlidingOrBrakingHardAtSpeed) {
    using game::SkidSound;
    struct Case {
        float sideways, speed, brake;
        bool heard;
    };
    // The rows pair each cause with a milder form of it: 2 m/s across is quiet and 6 is a slide,
    // and full braking is heard at 25 m/s but not at 6. The slide to the other side shows that the
    // sign of the sideways speed does not matter.
    const Case cases[] = {
        {0.0f, 30.0f, 0.0f, false},  // straight and fast
        {2.0f, 20.0f, 0.0f, false},  // an ordinary turn
        {6.0f, 20.0f, 0.0f, true},   // a slide
        {-6.0f, 20.0f, 0.0f, true},  // to the other side
        {0.0f, 6.0f, 1.0f, false},   // hard braking, slowly
        {0.0f, 25.0f, 0.3f, false},  // a light brake at speed
        {0.0f, 25.0f, 1.0f, true},   // hard braking at speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sideways << " across, " << c.speed << " m/s, brake " << c.brake);
        EXPECT_EQ(SkidSound::volumeAt(c.sideways, c.speed, c.brake) > 0.0f, c.heard);
    }
    EXPECT_GT(SkidSound::volumeAt(11.0f, 20.0f, 0.0f), SkidSound::volumeAt(5.0f, 20.0f, 0.0f)) << "a wider slide is louder";

    // On the car: sliding sideways over the floor squeals; rolling straight does not.
    DriveSounds d;
    World world([&](engine::Scene& s) { d.build(s); });
    world.run(0.5);
    EXPECT_FALSE(d.skid->sound->isPlaying());
    const glm::vec3 right = d.feel.car->transform().right();
    // The whole velocity is replaced, so the 9 m/s is purely sideways to the car whatever it was
    // doing before.
    d.feel.car->body()->setVelocity(right * 9.0f);
    world.frames(2);
    EXPECT_TRUE(d.skid->skidding());
    EXPECT_TRUE(d.skid->sound->isPlaying());
    // Setting a forward velocity takes the sideways part away at once, and two frames are enough
    // for the squeal to stop.
    d.feel.car->body()->setVelocity(d.feel.car->transform().forward() * 4.0f);
    world.frames(2);
    EXPECT_FALSE(d.skid->sound->isPlaying());
}

// The car beside a long wall on its right (its face at x = 1.3), with the scrape on a looping source.
struct ScrapeScene {
    FeelScene feel;
    game::ScrapeFeedback* scrape = nullptr;
    // The side wall is 100 m long and centred at z = -40, so it reaches from z = 10 to z = -90.
    // The car starts at z = 0 and travels under 20 m in the test, staying beside it and well short
    // of the barrier across the road.
    void build(engine::Scene& s) {
        feel.dropHeight = -0.2f;
        feel.build(s);
        engine::Object& side = s.createObject("SideWall");
        side.transform().setPosition({1.8f, 1.0f, -40.0f});
        side.add<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 100.0f));
        engine::Object& car = feel.car->object();
        scrape = &car.add<game::ScrapeFeedback>();
        scrape->sound = &s.createObject("ScrapeSound", &car).add<engine::AudioSource>();
        scrape->sound->clip = audiotest::secondsClip(0.5);
    }
};

// Holds the car's velocity for `frames` frames: `across` m/s towards the wall, `along` m/s forwards.
void press(World& world, vehicle::CarController& car, float across, float along, int frames) {
    for (int k = 0; k < frames; ++k) {
        // The velocity is set anew before each frame because the wall's contact would otherwise
        // take the push away. The vertical part is kept so that the car goes on resting on the
        // floor, and forwards is along -z.
        car.body()->setVelocity({across, car.body()->velocity().y, -along});
        world.frames(1);
    }
}

TEST(ScrapeFeedback, GrindsAndSparksWhileSlidingAlongABarrierAndStopsWhenItLeaves) {
    using game::ScrapeFeedback;
    // The curve is checked without a scene first: 3 m/s along the wall is silent and 40 m/s is at
    // full volume.
    EXPECT_EQ(ScrapeFeedback::volumeAt(3.0f), 0.0f);
    EXPECT_GT(ScrapeFeedback::volumeAt(20.0f), ScrapeFeedback::volumeAt(6.0f)) << "a faster slide is louder";
    EXPECT_FLOAT_EQ(ScrapeFeedback::volumeAt(40.0f), 1.0f);

    ScrapeScene sc;
    World world([&](engine::Scene& s) { sc.build(s); });
    world.run(0.3);
    // The push towards the wall is the same 3 m/s in both stages, so the speed along it, 2 and
    // then 15 m/s, is what makes the difference.
    press(world, *sc.feel.car, 3.0f, 2.0f, 30);
    EXPECT_FALSE(sc.scrape->scraping()) << "pressed against the wall but barely moving along it";
    EXPECT_FALSE(sc.scrape->sound->isPlaying());

    press(world, *sc.feel.car, 3.0f, 15.0f, 30);
    EXPECT_TRUE(sc.scrape->scraping());
    EXPECT_TRUE(sc.scrape->sound->isPlaying());
    EXPECT_TRUE(sc.scrape->sound->loop);
    EXPECT_GT(sc.scrape->sound->volume, 0.3f);
    EXPECT_GE(sc.scrape->sparkBursts(), 3) << "a steady trickle, not one burst";

    // Twenty frames at 4 m/s move the car about 1.3 m away from the wall, still at 15 m/s along
    // it.
    press(world, *sc.feel.car, -4.0f, 15.0f, 20);
    EXPECT_FALSE(sc.scrape->scraping()) << "off the wall the scrape ends";
    EXPECT_FALSE(sc.scrape->sound->isPlaying());
    // The count is taken after the car has left, so no more sparks may come while it rolls on.
    const int bursts = sc.scrape->sparkBursts();
    world.frames(10);
    EXPECT_EQ(sc.scrape->sparkBursts(), bursts);
}

TEST(ScrapeFeedback, AWallPointAmongTheDecksPointsOfOneRoadPieceScrapes) {
    // A road piece is one collider: the car's body may touch its deck and its barrier at once.
    ScrapeScene sc;
    World world([&](engine::Scene& s) { sc.build(s); });
    world.frames(2);
    // The knock supplies a collision tied to a solid collider; its velocity and contacts are
    // replaced below.
    engine::Collision piece = knock(*sc.feel.wall, 0.0f, {0.0f, 0.0f, 0.0f});
    piece.relativeVelocity = {0.0f, 0.0f, 15.0f};
    // The deck's normal points up and the wall's points sideways. The 15 m/s along z slides along
    // both surfaces alike, so the direction of the normal is all that separates a scrape from
    // rolling.
    piece.contacts = {{{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -0.01f}, {{0.9f, 0.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}, -0.01f}};
    // The step's events, then the next step reading them.
    sc.scrape->onCollisionStay(piece);
    sc.scrape->fixedUpdate();
    EXPECT_TRUE(sc.scrape->scraping()) << "the barrier's point counts though the deck's comes first";
    EXPECT_TRUE(sc.scrape->sound->isPlaying());
    // The wall's point is the last one, so this leaves the deck's. The velocity stays at 15 m/s,
    // and the scrape that was on has to end.
    piece.contacts.pop_back();
    sc.scrape->onCollisionStay(piece);
    sc.scrape->fixedUpdate();
    EXPECT_FALSE(sc.scrape->scraping()) << "sliding on the deck alone is no scrape";
}

TEST(SkidMarkPool, WritesItsMeshEachFrameOnlyWhereFramesAreDrawn) {
    using game::SkidMarkPool;
    SkidMarkPool* pool = nullptr;
    World world([&](engine::Scene& s) { pool = &SkidMarkPool::create(s.createObject("SkidMarks")); });
    // The mesh is taken from the renderer because asking the pool for it through mesh() brings it
    // up to date, which would spoil the version count.
    const engine::Mesh& drawn = *pool->object().get<engine::MeshRenderer>()->mesh;
    pool->lay({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.6f}, {0.0f, 1.0f, 0.0f});
    // Read after the strip is laid, so laying it does not count as a change in the frames that
    // follow.
    const std::uint64_t headless = drawn.version();
    world.frames(3);
    EXPECT_EQ(drawn.version(), headless) << "nothing draws: the fading strip waits to be written";
    const float fresh = pool->newestOpacity();
    EXPECT_GT(fresh, 0.0f);
    // Calling mesh() writes the waiting fade into the vertices, which is why the version rises by
    // the next check.
    EXPECT_FLOAT_EQ(pool->mesh()->vertices()[0].color.a, fresh) << "asked for, the mesh is as the strips stand";
    EXPECT_GT(drawn.version(), headless);

    // The hook does nothing; having one is what makes the frames count as drawn.
    world.engine.setDrawHook([](engine::Scene&) {});
    const std::uint64_t before = drawn.version();
    world.frames(2);
    // Exactly one write a frame: more would be wasted work, and fewer would show an old fade.
    EXPECT_EQ(drawn.version(), before + 2) << "a drawn frame gets the fading strip written each frame";
    EXPECT_FLOAT_EQ(drawn.vertices()[0].color.a, pool->newestOpacity());
}

TEST(SkidMarkPool, HoldsAtMostItsCapacityReusingTheOldestAndFadesAway) {
    using game::SkidMarkPool;
    SkidMarkPool* pool = nullptr;
    World world([&](engine::Scene& s) { pool = &SkidMarkPool::create(s.createObject("SkidMarks")); });
    // Taken before any strip is laid: the mesh has its full size from the start, and strips are
    // written into it.
    const std::size_t vertices = pool->mesh()->vertices().size();
    EXPECT_EQ(pool->live(), 0);
    for (int k = 0; k < SkidMarkPool::kCapacity + 40; ++k) {
        // The strips lie end to end, 0.6 m each along -z, so a strip's place tells how late it was
        // laid.
        const float z = -0.6f * static_cast<float>(k);
        pool->lay({0.0f, 0.0f, z}, {0.0f, 0.0f, z - 0.6f}, {0.0f, 1.0f, 0.0f});
    }
    world.frames(1);
    EXPECT_EQ(pool->live(), SkidMarkPool::kCapacity) << "the oldest strips were reused";
    EXPECT_EQ(pool->mesh()->vertices().size(), vertices) << "the mesh never grows";
    // The last strip, number kCapacity + 39, ends at z = -0.6 * (kCapacity + 40). The bound is one
    // strip further on, so the mesh may not reach beyond what was laid.
    EXPECT_GT(pool->mesh()->bounds().min.z, -0.6f * (SkidMarkPool::kCapacity + 41)) << "laid on the newest strips";
    EXPECT_LT(pool->mesh()->bounds().max.y, SkidMarkPool::kAboveRoad + 1e-4f);
    EXPECT_GT(pool->mesh()->bounds().max.y, 0.0f) << "just above the road";
    const float fresh = pool->newestOpacity();
    // All the strips were laid at the same moment and fade together. Half the time leaves them
    // faint, and the other half with 0.1 s to spare clears the whole pool.
    world.run(SkidMarkPool::kFadeTime / 2.0);
    EXPECT_LT(pool->newestOpacity(), fresh);
    EXPECT_GT(pool->newestOpacity(), 0.0f);
    world.run(SkidMarkPool::kFadeTime / 2.0 + 0.1);
    EXPECT_EQ(pool->live(), 0);
    EXPECT_EQ(pool->newestOpacity(), 0.0f);
}

TEST(SkidMarks, TheSlidingWheelsMarkTheRoadWhileTheTyresSkidAndNotOtherwise) {
    DriveSounds d;
    game::SkidMarkPool* pool = nullptr;
    World world([&](engine::Scene& s) {
        d.build(s);
        pool = &game::SkidMarkPool::create(s.createObject("SkidMarks"));
        // The marks write into the pool they are given here, which is the one the test reads.
        d.feel.car->object().add<game::SkidMarks>().pool = pool;
    });
    vehicle::CarController& car = *d.feel.car;
    world.run(0.5);
    for (int k = 0; k < 30; ++k) {
        // Set before each frame, so the speed stays at 6 m/s and the velocity has no sideways
        // part.
        car.body()->setVelocity(car.transform().forward() * 6.0f);
        world.frames(1);
    }
    EXPECT_EQ(pool->live(), 0) << "rolling straight leaves no marks";
    for (int k = 0; k < 20; ++k) {
        car.body()->setVelocity(car.transform().right() * 9.0f);
        world.frames(1);
    }
    // The marks follow the skid, so without one the strip count below would mean nothing.
    ASSERT_TRUE(d.skid->skidding());
    EXPECT_GE(pool->live(), 4) << "a strip under each wheel, more as it slides";
}

// Drops the car from 2 m, with or without the squash on its body model; returns where the physics
// body is after two seconds and the deepest dip of the model.
struct DropResult {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float deepest = 0.0f;
};
// The two variants build the same scene and differ in the squash component alone, so any
// difference in where the car ends up comes from it.
DropResult dropWithSquash(bool squash) {
    FeelScene feel;
    feel.dropHeight = 2.0f;
    game::LandingSquash* squasher = nullptr;
    engine::Object* model = nullptr;
    World world([&](engine::Scene& s) {
        feel.build(s);
        model = &s.createObject("Body", &feel.car->object());
        // The model rests at 0.4 m in the car's own space, and the dip below is measured from that
        // height.
        model->transform().setLocalPosition({0.0f, 0.4f, 0.0f});
        if (squash) {
            squasher = &feel.car->object().add<game::LandingSquash>();
            squasher->body = model;
        }
    });
    DropResult r;
    for (int k = 0; k < 120; ++k) {
        world.frames(1);
        // Sampled every frame, since the dip is over in a moment. Starting from zero, the maximum
        // passes over the spring back above the rest height.
        r.deepest = std::max(r.deepest, 0.4f - model->transform().localPosition().y);
    }
    // Read from the physics body's object and not from the model, which is the part that is meant
    // to move.
    r.position = feel.car->body()->object().transform().position();
    r.rotation = feel.car->body()->object().transform().rotation();
    // Both variants have to land once, or comparing them would prove nothing.
    EXPECT_EQ(feel.impacts->landings().count, 1);
    return r;
}

TEST(LandingSquash, TheBodyModelDipsOnALandingAndThePhysicsStaysExactlyAsItWas) {
    using game::LandingSquash;
    EXPECT_EQ(LandingSquash::dipAt(0.0f, 1.0f), 0.0f);
    // The dip is nearly at its deepest 0.06 s after a landing of full strength, is past its rest
    // on the way back at 0.22 s, and is exactly zero again at kTime.
    EXPECT_GT(LandingSquash::dipAt(0.06f, 1.0f), 0.9f * LandingSquash::kDeepest);
    EXPECT_GT(LandingSquash::dipAt(0.06f, 1.0f), LandingSquash::dipAt(0.06f, 0.4f)) << "a softer landing dips less";
    EXPECT_LT(LandingSquash::dipAt(0.22f, 1.0f), 0.0f) << "it springs back a little past its rest";
    EXPECT_EQ(LandingSquash::dipAt(LandingSquash::kTime, 1.0f), 0.0f);

    const DropResult plain = dropWithSquash(false);
    const DropResult squashed = dropWithSquash(true);
    // Without the squash nothing moves the model in the car's space, so the dip is exactly zero.
    EXPECT_EQ(plain.deepest, 0.0f);
    EXPECT_GT(squashed.deepest, 0.02f) << "the model dipped";
    // The small allowance is for rounding, as the dip was found by subtracting from 0.4.
    EXPECT_LE(squashed.deepest, LandingSquash::kDeepest + 1e-4f);
    // Compared exactly, with no tolerance: the same steps from the same start give the same result
    // unless the squash reaches into the physics.
    EXPECT_EQ(squashed.position, plain.position) << "the car's body lands exactly as without the squash";
    EXPECT_EQ(squashed.rotation, plain.rotation);
}

}  // namespace

