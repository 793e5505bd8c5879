// The gameplay scene's world: the ten cars waiting at the start, and the cameras that watch them.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/content/CarModels.h"
#include "game/content/CarVisual.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/garage/GarageCar.h"
#include "game/garage/GarageCar.h"
#include "game/level/CarObjects.h"
#include "game/level/ImpactFeedback.h"
#include "game/level/LandingSquash.h"
#include "game/level/NitroRush.h"
#include "game/level/RunCues.h"
#include "game/level/ScrapeFeedback.h"
#include "game/level/SkidMarkPool.h"
#include "game/level/SkidMarks.h"
#include "game/level/SkidSound.h"
#include "game/level/SplashFeedback.h"
#include "game/level/WindRush.h"
#include "game/level/healthbar.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/settings/CarTable.h"
#include "game/scenes/GameplayAudio.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/GameplayCars.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/CarSettings.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <random>

namespace game::gameplay {
namespace {

using engine::Object;
using engine::Scene;

std::vector<vehicle::CarSettings> carSettings() {
    std::vector<vehicle::CarSettings> all = loadCarTable();
    if (all.size() < static_cast<std::size_t>(kCars)) {
        engine::Log::warn("level", "data/cars.json holds {} cars; the others drive with the default tuning", all.size());
    }
    for (std::size_t k = all.size(); k < static_cast<std::size_t>(kCars); ++k) {
        vehicle::CarSettings s;
        s.model = static_cast<int>(k);
        all.push_back(s);
    }
    return all;
}

std::shared_ptr<engine::Material> glowMaterial(const glm::vec3& color, const std::string& name) {
    auto m = std::make_shared<engine::Material>(glm::vec4(color, 0.55f), name);
    m->setColor("_EmissionColor", glm::vec4(color, 1.0f));
    m->unlit = true;
    m->transparent = true;
    m->castsShadows = false;
    return m;
}

// Streaks along both sides of the car while nitro burns.
Object& speedEffect(Scene& s, Object& car, const CarDimensions& d) {
    Object& fx = s.createObject("SpeedEffect", &car);
    engine::MeshBuilder b;
    b.setColor({1, 1, 1, 1});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 5; ++k) {
            const float x = static_cast<float>(side) * (d.bodySize.x * 0.5f + 0.35f + 0.2f * static_cast<float>(k % 2));
            const float y = 0.3f + 0.25f * static_cast<float>(k) + jitter(random) * 0.2f;
            const float z = d.bodySize.z * 0.5f + 1.4f + jitter(random);
            b.box({x, y, z}, {0.04f, 0.04f, 2.6f + jitter(random)});
        }
    }
    auto& r = fx.add<engine::MeshRenderer>(b.build("speed streaks"), glowMaterial({0.35f, 0.7f, 1.0f}, "speed streaks"));
    r.castShadows = false;
    fx.setActive(false);
    return fx;
}

// Two soft beams ahead of the car, switched by the headlight control.
Object& headlights(Scene& s, Object& car, const CarDimensions& d) {
    Object& beams = s.createObject("Headlights", &car);
    engine::MeshBuilder b;
    b.setColor({1, 1, 1, 1});
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side) * d.trackWidth * 0.35f;
        b.pushTransform(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.7f, -d.bodySize.z * 0.5f)) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
        b.cylinder({0.0f, 0.0f, 0.0f}, 0.12f, 1.1f, 9.0f, 10);
        b.popTransform();
    }
    auto& r = beams.add<engine::MeshRenderer>(b.build("headlight beams"), glowMaterial({1.0f, 0.95f, 0.75f}, "beams"));
    r.castShadows = false;
    beams.setActive(false);
    return beams;
}

// Car 1's paints. The body's texture tints the garage's glow paint, so the standard look is plain
// white and the others darken the paint in patterns.
std::vector<std::shared_ptr<engine::Texture>> car1Paints() {
    const glm::u8vec4 paint(255, 255, 255, 255);   // the glow paint itself
    const glm::u8vec4 pattern(40, 40, 46, 255);   // the pattern over it
    std::vector<std::shared_ptr<engine::Texture>> paints;
    auto standard = std::make_shared<engine::Texture>(1, 1, paint);
    standard->name = "car1 standard";
    paints.push_back(standard);

    constexpr int kSize = 64;
    auto stripes = std::make_shared<engine::Texture>(kSize, kSize, paint);
    stripes->name = "car1 stripes";
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if ((x >= 24 && x < 29) || (x >= 35 && x < 40)) {
                stripes->setPixel(x, y, pattern);
            }
        }
    }
    paints.push_back(stripes);

    auto chequer = std::make_shared<engine::Texture>(kSize, kSize, paint);
    chequer->name = "car1 chequer";
    chequer->smooth = false;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (((x / 8) + (y / 8)) % 2 == 0) {
                chequer->setPixel(x, y, pattern);
            }
        }
    }
    paints.push_back(chequer);

    auto camo = std::make_shared<engine::Texture>(kSize, kSize, paint);
    camo->name = "car1 camo";
    std::mt19937 random(11);
    std::uniform_int_distribution<int> where(0, kSize - 1);
    for (int blob = 0; blob < 14; ++blob) {
        const int cx = where(random);
        const int cy = where(random);
        const int r = 4 + where(random) % 6;
        const glm::u8vec4 tone = blob % 2 == 0 ? pattern : glm::u8vec4(120, 128, 110, 255);
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    camo->setPixel((x + kSize) % kSize, (y + kSize) % kSize, tone);
                }
            }
        }
    }
    paints.push_back(camo);
    return paints;
}

glm::quat lookRotation(const glm::vec3& from, const glm::vec3& to) {
    return glm::quatLookAt(glm::normalize(to - from), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A camera move of the cinematic camera: lens positions in the rig's frame (the rig stands
// behind the car looking at it), each key also turned to keep the car in the middle.
engine::AnimationClip cameraMove(const std::string& name, const std::vector<std::pair<float, glm::vec3>>& path,
                                 const glm::vec3& car) {
    engine::AnimationClip clip(name);
    std::vector<std::pair<float, glm::vec3>> angles;
    glm::vec3 previous(0.0f);
    for (std::size_t k = 0; k < path.size(); ++k) {
        glm::vec3 e = glm::degrees(glm::eulerAngles(lookRotation(path[k].second, car)));
        // Unwrapped, so that the per-angle blend between keys takes the short way round.
        if (k > 0) {
            for (int a = 0; a < 3; ++a) {
                while (e[a] - previous[a] > 180.0f) {
                    e[a] -= 360.0f;
                }
                while (e[a] - previous[a] < -180.0f) {
                    e[a] += 360.0f;
                }
            }
        }
        previous = e;
        angles.emplace_back(path[k].first, e);
    }
    clip.position("Lens", path);
    clip.rotation("Lens", angles);
    return clip;
}

// The moves the camera views take in turn; every one lasts 2 s, the longest camera-view moment.
std::vector<engine::AnimationClip> cameraMoves(const glm::vec3& car) {
    const glm::vec3 c = car;
    std::vector<engine::AnimationClip> moves;
    moves.push_back(cameraMove("swing", {{0.0f, c + glm::vec3(-7, 1, 3)}, {1.0f, c + glm::vec3(0, 2, 7)}, {2.0f, c + glm::vec3(7, 1, 3)}}, c));
    moves.push_back(cameraMove("crane", {{0.0f, c + glm::vec3(0, 0.5f, 5)}, {1.0f, c + glm::vec3(2, 5, 3)}, {2.0f, c + glm::vec3(0, 10, 1)}}, c));
    moves.push_back(cameraMove("lowFront", {{0.0f, c + glm::vec3(-6, 0.3f, 0)}, {1.0f, c + glm::vec3(-5, 0.4f, -6)}, {2.0f, c + glm::vec3(0, 0.5f, -9)}}, c));
    moves.push_back(cameraMove("pushIn", {{0.0f, c + glm::vec3(1, 3, 10)}, {2.0f, c + glm::vec3(0.5f, 1, 3.5f)}}, c));
    moves.push_back(cameraMove("orbit", {{0.0f, c + glm::vec3(6, 3, 0)}, {0.7f, c + glm::vec3(4, 4, -5)}, {1.4f, c + glm::vec3(-3, 4, -6)}, {2.0f, c + glm::vec3(-6, 3, -1)}}, c));
    moves.push_back(cameraMove("sideDolly", {{0.0f, c + glm::vec3(8, 0.8f, 4)}, {2.0f, c + glm::vec3(8, 0.8f, -6)}}, c));
    return moves;
}

// A small dancing figure beside the road for the stunt of camera view 4.
Object& dancer(Scene& s, Object& parent, const glm::vec3& at) {
    Object& girl = s.createObject("dancegirl", &parent);
    girl.transform().setLocalPosition(at);
    engine::MeshBuilder b;
    b.setColor(engine::rgb(255, 80, 150));
    b.cylinder({0.0f, 0.9f, 0.0f}, 0.45f, 0.18f, 0.7f, 10);  // skirt and body
    b.setColor(engine::rgb(240, 200, 170));
    b.sphere({0.0f, 1.85f, 0.0f}, 0.2f, 1);                 // head
    b.strut({-0.12f, 0.9f, 0.0f}, {-0.15f, 0.0f, 0.0f}, 0.06f);
    b.strut({0.12f, 0.9f, 0.0f}, {0.15f, 0.0f, 0.0f}, 0.06f);
    b.strut({-0.2f, 1.5f, 0.0f}, {-0.6f, 2.1f, 0.0f}, 0.05f);  // arms up
    b.strut({0.2f, 1.5f, 0.0f}, {0.6f, 2.1f, 0.0f}, 0.05f);
    girl.add<engine::MeshRenderer>(b.build("dancer"), std::make_shared<engine::Material>(glm::vec4(1.0f), "dancer"));
    girl.transform().setLocalScale(glm::vec3(1.6f));
    auto& dance = girl.add<engine::Animation>();
    engine::AnimationClip clip("dance", true);
    clip.rotation("", {{0.0f, {0, -25, -8}}, {0.25f, {0, 25, 8}}, {0.5f, {0, -25, -8}}});
    clip.position("", {{0.0f, at}, {0.125f, at + glm::vec3(0, 0.25f, 0)}, {0.25f, at}, {0.375f, at + glm::vec3(0, 0.25f, 0)},
                       {0.5f, at}});
    dance.addClip(std::move(clip));
    dance.playOnEnable = "dance";
    girl.setActive(false);
    return girl;
}

// Where the countdown camera stands, in the cars' frame: level 1's place ahead and left of the
// car, turned about the car by the level's angle and raised or lowered a little.
glm::vec3 countdownCameraPlace(int level) {
    static constexpr std::array<float, 10> kTurn{0.0f, 38.0f, -22.0f, 62.0f, 14.0f, -40.0f, 90.0f, -8.0f, 48.0f, 125.0f};
    static constexpr std::array<float, 10> kHeight{2.2f, 1.4f, 3.2f, 1.8f, 4.0f, 1.2f, 2.6f, 3.6f, 1.6f, 2.9f};
    const std::size_t k = level >= 1 && level <= 10 ? static_cast<std::size_t>(level - 1) : 0;
    const glm::vec3 flat = glm::angleAxis(glm::radians(kTurn[k]), glm::vec3(0, 1, 0)) * glm::vec3(-4.5f, 0.0f, -8.0f);
    return {flat.x, kHeight[k], flat.z};
}

// A looping Effects source of its own on the car, for one of its running sounds.
engine::AudioSource& loopSource(Scene& s, Object& car, const char* name, const char* clipName) {
    Object& o = s.createObject(name, &car);
    auto& source = o.add<engine::AudioSource>();
    source.clip = clip(s, clipName);
    source.loop = true;
    return source;
}

// Knocks, landings and the sea, heard on a source of their own, and the wind, the nitro and the
// tyres each on another (Effects, like every car sound).
void addFeedback(Scene& s, Object& car, SkidMarkPool& marks) {
    Object& soundObject = s.createObject("FeedbackSound", &car);
    auto& sound = soundObject.add<engine::AudioSource>();
    auto& impacts = car.add<ImpactFeedback>();
    impacts.sound = &sound;
    impacts.impactClip = clip(s, "impact");
    impacts.landClip = clip(s, "land");
    auto& splash = car.add<SplashFeedback>();
    splash.sound = &sound;
    splash.splashClip = clip(s, "splash");
    // The fail sting is the run's (RunCues), heard on every lost run, the sea's among them.
    car.add<WindRush>().sound = &loopSource(s, car, "WindSound", "wind");
    car.add<NitroRush>().sound = &loopSource(s, car, "NitroSound", "nitro_rush");
    car.add<SkidSound>().sound = &loopSource(s, car, "SkidSound", "skid");
    car.add<ScrapeFeedback>().sound = &loopSource(s, car, "ScrapeSound", "scrape");
    car.add<SkidMarks>().pool = &marks;
}

// The finish fanfare, the fail sting and the chord under "go", on the cars' holder, which stays
// active whichever car drives.
void addRunCues(Scene& s, Object& holder) {
    Object& soundObject = s.createObject("RunCuesSound", &holder);
    auto& cues = holder.add<RunCues>();
    cues.sound = &soundObject.add<engine::AudioSource>();
    cues.goClip = clip(s, "go_chord");
    cues.finishClip = clip(s, "fanfare");
    cues.failClip = clip(s, "fail");
}

vehicle::CarCamera& followCamera(Object& o, float distance, float height, float fieldOfView, int depth) {
    auto& cam = o.add<engine::Camera>();
    cam.fieldOfView = fieldOfView;
    cam.depth = depth;
    auto& follow = o.add<vehicle::CarCamera>();
    follow.distance = distance;
    follow.height = height;
    follow.normalFieldOfView = fieldOfView;
    follow.nitroActive = [] { return healthbar::noZ; };
    return follow;
}

}  // namespace

CarSet buildCars(Scene& s, vehicle::DriveControls* controls) {
    CarSet set;
    const std::vector<vehicle::CarSettings> settings = carSettings();
    Object& holder = s.createObject("Cars");
    set.holder = &holder;
    addRunCues(s, holder);
    // One pool of tyre marks for every car, at the world's origin (the marks stay where they fell).
    SkidMarkPool& marks = SkidMarkPool::create(s.createObject("SkidMarks"));
    const int rim = ProfileStore::readInt(ProfileKeys::kRim);
    for (int k = 0; k < kCars; ++k) {
        const vehicle::CarSettings& tuning = settings[static_cast<std::size_t>(k)];
        vehicle::CarParts parts = vehicle::buildCar(s, tuning, carObjectName(k + 1), &holder);
        Object& car = *parts.root;
        car.setTag("Player");

        const CarModel model = carModel(tuning.model);
        const CarMaterials materials = makeCarMaterials(defaultCarPaint(tuning.model));
        materials.lights->setColor("_EmissionColor", {1.0f, 0.92f, 0.7f, 1.0f});
        const CarVisual visual = addCarVisual(s, &car, model, materials, rim);
        parts.controller->wheelModels = visual.wheels;
        fitGarageChoices(parts, visual, k + 1);  // garage: paint, rim style, suspension and tyres, upgrades
        parts.controller->controls = controls;

        // The kick sound sits on the car's own object: a kick ball switches it on for half a second.
        auto& kick = car.add<engine::AudioSource>();
        kick.clip = clip(s, "kick");
        kick.playOnEnable = true;
        kick.setEnabled(false);

        addFeedback(s, car, marks);
        car.add<LandingSquash>().body = visual.body;

        Object& engineObject = s.createObject("EngineSound", &car);
        auto& engineSound = engineObject.add<engine::AudioSource>();
        engineSound.clip = clip(s, "engine");
        engineSound.loop = true;
        engineSound.volume = tuning.engineVolume;
        parts.controller->engineSound = &engineSound;

        Object& light = s.createObject("CountdownLight", &car);
        light.transform().setEulerAngles({-18.0f, 200.0f, 0.0f});
        auto& sun = light.add<engine::Light>();
        sun.color = {1.0f, 0.72f, 0.45f};
        sun.intensity = 1.35f;

        set.cars.push_back(&car);
        set.controllers.push_back(parts.controller);
        set.lights.push_back(&light);
        set.speedEffects.push_back(&speedEffect(s, car, model.dimensions));
        headlights(s, car, model.dimensions);
        if (k == 0) {
            set.car1Body = materials.body;
        }
        car.setActive(false);
    }
    if (set.car1Body != nullptr) {
        set.car1Paints = car1Paints();
        set.car1Body->setMainTexture(set.car1Paints.front());
    }
    return set;
}

Cameras buildCameras(Scene& s, Object& carsHolder, const std::vector<std::string>& views) {
    Cameras c;
    Object& follow = s.createObject("CarCam");
    follow.setTag("MainCamera");
    c.follow = &follow;
    c.followCamera = &followCamera(follow, 7.0f, 2.6f, 60.0f, 0);

    const std::array<const char*, 3> names{"CamClose", "CamHigh", "CamLow"};
    const std::array<glm::vec3, 3> shapes{glm::vec3(4.2f, 1.5f, 62.0f), glm::vec3(13.0f, 7.0f, 55.0f), glm::vec3(5.5f, 0.7f, 75.0f)};
    for (std::size_t k = 0; k < 3; ++k) {
        Object& o = s.createObject(names[k]);
        c.extraCameras[k] = &followCamera(o, shapes[k].x, shapes[k].y, shapes[k].z, 1);
        o.setActive(false);
        c.extra[k] = &o;
    }

    // The countdown looks at the car from ahead and to the side of the start line, from an angle
    // and a height of the level's own.
    Object& start = s.createObject("StartCamera", &carsHolder);
    const glm::vec3 startPlace = countdownCameraPlace(MainMenu::levelNo);
    start.transform().setLocalPosition(startPlace);
    start.transform().setLocalRotation(lookRotation(startPlace, {0.0f, 0.8f, 0.0f}));
    auto& startCam = start.add<engine::Camera>();
    startCam.fieldOfView = 50.0f;
    startCam.depth = 2;
    start.setActive(false);
    c.start = &start;

    // The cinematic camera: a rig that keeps behind the car (level, whatever the car's roll) with
    // a lens the camera moves swing around it. It is drawn above every other camera while shown.
    Object& cinema = s.createObject("RandomCameraView");
    auto& rig = cinema.add<vehicle::CarCamera>();
    rig.distance = 8.0f;
    rig.height = 2.0f;
    rig.lookHeight = 1.0f;
    rig.followSharpness = 1000.0f;
    rig.nitroActive = [] { return false; };
    c.cinematicRig = &rig;
    Object& lens = s.createObject("Lens", &cinema);
    // The rig keeps the lens, not itself, in sight of the car: the moves swing it into barriers
    // and below the deck otherwise.
    rig.lens = lens.handle();
    auto& lensCam = lens.add<engine::Camera>();
    lensCam.fieldOfView = 58.0f;
    lensCam.depth = 10;
    // The point the rig looks at, a metre above the car's origin, lies straight ahead of it.
    const glm::vec3 carInRig(0.0f, 0.0f, -std::sqrt(8.0f * 8.0f + 1.0f));
    auto& animator = cinema.add<engine::Animator>();
    std::vector<engine::AnimationClip> moves = cameraMoves(carInRig);
    std::vector<std::string> moveNames;
    for (engine::AnimationClip& m : moves) {
        moveNames.push_back(m.name);
        animator.addClip(std::move(m));
    }
    for (std::size_t v = 0; v < views.size(); ++v) {
        animator.addState(views[v], moveNames[v % moveNames.size()]);
    }
    c.dancer = &dancer(s, cinema, carInRig + glm::vec3(4.0f, -1.0f, -12.0f));
    cinema.setActive(false);
    c.cinematic = &cinema;
    return c;
}

}  // namespace game::gameplay
