/*
 * Builds real courses, intros and the ship in headless engines and checks what comes out:
 * registration, validation of level files, item set-up, coin volumes, fail zones and the intro's
 * timing. Most scene tests go through ResourceScene, which registers the courses on its own engine
 * and loads one scene holding a single resource; a test then inspects the built objects or steps
 * frames and looks again. The file tests write altered level files to a temporary directory
 * instead. Expected numbers come from the shared level settings and from the CourseTrack on each
 * course's root, so track and items are checked against the same description.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/profile/ProfileStore.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/CourseHooks.h"
#include "game/scenes/Courses.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/IntroFlyover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace game {
namespace {

// A scene holding one instantiated resource.
const char* const kItemKinds[] = {"start", "coin",   "noz",     "checkpoint", "camView", "finish", "fail", "animOn",
                                  "animChildOn", "slow", "freez", "unfreez", "kickBall", "spin", "prop"};

// Owns an engine whose scene 0 is built from one resource. The constructor loads that scene before
// it returns, so root() can be read at once; it stays null if nothing was instantiated. The
// builder given to the engine holds `this`, so an instance must stay at its address for as long as
// that engine may build the scene.
class ResourceScene {
public:
    // `prepare` runs on the fresh engine before the course is built (decorators, say).
    explicit ResourceScene(const std::string& resource, const std::function<void(engine::Engine&)>& prepare = {}) {
        engine::Log::setEcho(false);
        // An empty std::function throws when called, and it is the default argument, hence the
        // test before the call.
        if (prepare) {
            prepare(engine_);
        }
        registerCourses(engine_);
        // The resource name is captured by value because the builder is kept by the engine and
        // must not depend on the caller's string.
        engine_.scenes().registerScene(0, "test", [this, resource](engine::Scene& s) {
            root_ = engine_.resources().instantiate(resource, s);
        });
        engine_.scenes().loadSceneNow(0);
    }
    engine::Engine& engine() { return engine_; }
    engine::Object* root() const { return root_; }
    // Steps the engine n times by a fixed dt, so simulated time does not depend on how fast the
    // test runs: 30 frames at the default are half a second.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            engine_.frame(dt);
        }
    }

private:
    engine::Engine engine_;
    // Borrowed from the scene inside engine_, so it must not be used after this ResourceScene is
    // gone.
    engine::Object* root_ = nullptr;
};

// Gives an empty list when the root has no "Items" child, so a loop over the result runs zero
// times instead of reading through null.
std::vector<engine::Object*> itemsOf(engine::Object& root) {
    engine::Object* items = root.findChild("Items");
    return items == nullptr ? std::vector<engine::Object*>{} : items->children();
}

// A still, kinematic 5 cm ball that notes the objects whose triggers it enters.
class Probe : public engine::Component {
public:
    // Keeps addresses in a set, so entering the same object twice leaves one entry and tests can
    // ask about one exact object.
    void onTriggerEnter(engine::Collider& other) override { entered.insert(&other.object()); }
    std::set<const engine::Object*> entered;
};

// The ball is kinematic so that it stays where it is put while frames run. The returned component
// belongs to the new object in `scene`, and the reference is good only while that object lives.
Probe& probeAt(engine::Scene& scene, const glm::vec3& position) {
    engine::Object& o = scene.createObject("Probe");
    o.transform().setPosition(position);
    o.add<engine::SphereCollider>(0.05f);
    o.add<engine::Rigidbody>(1.0f).setKinematic(true);
    return o.add<Probe>();
}

// False both for a solid collider and for no collider at all, so a true result proves that the
// object has a collider and that it is a trigger.
bool isTrigger(const engine::Object& o) {
    const auto* c = o.get<engine::Collider>();
    return c != nullptr && c->isTrigger();
}

TEST(CourseFiles, TheWrittenLevelsPassEveryCheckAndAgreeWithTheLevelSettings) {
    for (int level = 1; level <= kLevelCount; ++level) {
        // A level without a file is passed over, so this loop judges only the levels that have
        // been written.
        if (!std::filesystem::exists(courseFile(level))) {
            continue;
        }
        const CourseCheck check = validateCourseFile(courseFile(level));
        EXPECT_TRUE(check.ok) << check.error;
    }
    const LevelSettings& s = levelSettings();
    // The sizes are asserted, not just expected, because the loop below indexes both lists from 0
    // to 9 and would read past the end of a shorter one.
    ASSERT_EQ(s.leveltime.size(), 10u);
    ASSERT_EQ(s.AssignCamviews.size(), 10u);
    EXPECT_EQ(s.AssignCamviews.front(), 0) << "level 1 starts counting camera views from nothing";
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_GT(s.leveltime[i], 0.0f);
        if (i > 0) {
            // Each entry is the number of views on all earlier levels, so the list can never fall.
            // levelOfView below relies on that order.
            EXPECT_GE(s.AssignCamviews[i], s.AssignCamviews[i - 1]);
        }
    }
    EXPECT_GE(s.CamViewsString.size(), static_cast<std::size_t>(s.AssignCamviews.back()));
    // The views with stunts of their own: 4, 5 and 8 on levels 1 and 2, 24 on a later level.
    const auto levelOfView = [&](int view) {
        // The last entry below the view's number names its level. With entries starting 0, 4: view
        // 4 passes only the 0, as 4 < 4 is false, and gives level 1; view 5 passes both and gives
        // at least level 2.
        int level = 0;
        for (std::size_t i = 0; i < s.AssignCamviews.size(); ++i) {
            if (s.AssignCamviews[i] < view) {
                level = static_cast<int>(i) + 1;
            }
        }
        return level;
    };
    EXPECT_EQ(levelOfView(4), 1);
    EXPECT_EQ(levelOfView(5), 2);
    EXPECT_EQ(levelOfView(8), 2);
    EXPECT_GT(levelOfView(24), 2);
}

TEST(CourseFiles, ACourseWhoseViewCountDisagreesWithTheSettingsIsRefused) {
    // Level 1 is planned with four views; a file with one more would shift every later number.
    nlohmann::json doc = readJsonFile(courseFile(1), "test");
    // The added item takes level 1 from four camera views to five, which is the count the message
    // below must report.
    doc["items"].push_back({{"kind", "camView"}, {"at", 60}});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skyramp-course-views";
    std::filesystem::create_directories(dir / "levels");
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the validator opens the file.
    std::ofstream(dir / "levels" / "01.json") << doc.dump(2);
    const CourseCheck check = validateCourseFile(dir / "levels" / "01.json");
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.error.find("levels/01.json: items: 5 camera views, but game.json's level.AssignCamviews gives "
                               "level 1 4 (views 1 to 4)"),
              std::string::npos)
        << check.error;
    // The checks above are EXPECTs, which do not leave the test on failure, so the directory is
    // still removed when one of them fails.
    std::filesystem::remove_all(dir);
}

TEST(CourseFiles, ABadLevelFileIsNotRegisteredAndTheLogSaysWhere) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skyramp-course-bad";
    std::filesystem::create_directories(dir / "levels");
    // The settings are needed beside the levels because the whole data directory is switched
    // below. Overwriting lets the test run again over a directory left by an interrupted run.
    std::filesystem::copy_file(dataDirectory() / "game.json", dir / "game.json",
                               std::filesystem::copy_options::overwrite_existing);
    // Both source levels are read before SKYRAMP_DATA_DIR is changed, so the copies start from the
    // regular files and not from this directory.
    nlohmann::json good = readJsonFile(courseFile(2), "test");
    std::ofstream(dir / "levels" / "02.json") << good.dump(2);
    nlohmann::json bad = readJsonFile(courseFile(1), "test");
    // Puts text where a number belongs, in one piece only. The index counts from zero, and the
    // expected log line names the same piece 9.
    bad["pieces"][9]["radius"] = "wide";
    std::ofstream(dir / "levels" / "01.json") << bad.dump(2);

    // The override covers just the registration and is removed straight after it, so later tests
    // in this process do not look in a directory that has been deleted.
    setenv("SKYRAMP_DATA_DIR", dir.c_str(), 1);
    engine::Log::setEcho(false);
    // The log is shared by the process. Clearing it means the messages found below can only come
    // from this registration.
    engine::Log::clear();
    engine::Engine engine;
    registerCourses(engine);
    unsetenv("SKYRAMP_DATA_DIR");

    EXPECT_FALSE(engine.resources().has("Course01"));
    EXPECT_FALSE(engine.resources().has("Intro01"));
    EXPECT_TRUE(engine.resources().has("Course02")) << "one bad file costs only its own level";
    EXPECT_TRUE(engine.resources().has("ship"));
    EXPECT_TRUE(engine::Log::contains("level 1 is not registered"));
    EXPECT_TRUE(engine::Log::contains("levels/01.json: piece 9 (curve): field \"radius\": must be a number, is a text"));
    std::filesystem::remove_all(dir);
}

// Decorators belong to one engine: a course built by another engine of the same process is left
// as built, and removing a decorator stops it.
TEST(CourseBuild, DecoratorsBelongToTheirEngine) {
    // Declared before the scenes because their engines keep callbacks that refer to it; locals are
    // destroyed in reverse order, so the counter outlives them all.
    int calls = 0;
    const auto count = [&calls](engine::Engine& e) {
        e.system<CourseDecorators>().set("coin", [&calls](engine::Object&, const nlohmann::json&) { ++calls; });
    };
    const std::string course = levelSettings().Levels[0];
    ResourceScene decorated(course, count);
    const int perBuild = calls;
    // Without at least one call here, the two equalities below would hold even if decorators never
    // ran.
    EXPECT_GT(perBuild, 0);
    ResourceScene other(course);
    EXPECT_EQ(calls, perBuild) << "another engine's build must not reach these decorators";
    ResourceScene removed(course, [&](engine::Engine& e) {
        count(e);
        // Setting an empty function under the same kind replaces the counter that was just
        // installed, so the third build must add nothing to `calls`.
        e.system<CourseDecorators>().set("coin", {});
    });
    EXPECT_EQ(calls, perBuild);
    // An unchanged count means something only if the other two courses were really built, which
    // the roots prove.
    ASSERT_NE(other.root(), nullptr);
    ASSERT_NE(removed.root(), nullptr);
}

// What the run code finds on each kind of item: its tag, its trigger, the children it shows and hides.
TEST(CourseBuild, ItemsCarryTheirTagsTriggersAndChildren) {
    // Collected over both levels, since neither has to hold every kind alone; the check after the
    // loop compares the union.
    std::set<std::string> kindsSeen;
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        // Must be declared before the scene, whose engine keeps decorators that write into it by
        // reference.
        std::map<std::string, int> decorated;
        ResourceScene scene(levelSettings().Levels[static_cast<std::size_t>(level - 1)], [&](engine::Engine& e) {
            auto& decorators = e.system<CourseDecorators>();
            for (const char* kind : kItemKinds) {
                decorators.set(kind, [kind, &decorated](engine::Object& item, const nlohmann::json& json) {
                    // Decorators see the finished item: its children exist and no hook has run.
                    EXPECT_TRUE(item.scene().building());
                    EXPECT_TRUE(json.is_object());
                    // A decorator may be handed JSON without a "kind", so the name is compared
                    // only where there is one.
                    if (json.contains("kind")) {
                        EXPECT_EQ(json["kind"], kind);
                    }
                    ++decorated[kind];
                });
            }
        });
        ASSERT_NE(scene.root(), nullptr);
        const CourseTrack* track = scene.root()->get<CourseTrack>();
        ASSERT_NE(track, nullptr);
        EXPECT_FALSE(track->centerLine().empty());

        std::map<std::string, int> built;
        for (const ItemDesc& item : track->course().items) {
            kindsSeen.insert(item.kind);
            ++built[item.kind];
        }
        for (const auto& [kind, n] : built) {
            // Fail items are joined by the course's own zones under the road.
            EXPECT_EQ(decorated[kind], kind == "fail" ? n + static_cast<int>(scene.root()->findChild("FailZones")->childCount()) : n)
                << kind;
        }

        // Items are told apart by tag first, then by the start of their name for slow zones and
        // kick balls; rfind(text, 0) == 0 is true only if the name begins with that text. The
        // first branch that matches is the only one run.
        for (engine::Object* o : itemsOf(*scene.root())) {
            const std::string& tag = o->tag();
            SCOPED_TRACE(o->name());
            if (tag == "coin") {
                EXPECT_TRUE(isTrigger(*o));
                // Children are checked by position, so their order under the item matters as well
                // as their presence. The assert also guards the dereference on the next line.
                ASSERT_NE(o->child(0), nullptr);
                EXPECT_FALSE(o->child(0)->activeSelf());
                const engine::Object* visual = o->findChild("Visual");
                ASSERT_NE(visual, nullptr);
                EXPECT_NE(visual->get<engine::MeshRenderer>(), nullptr) << "switched off when the coin is taken";
            } else if (tag == "noz") {
                EXPECT_TRUE(isTrigger(*o));
                ASSERT_NE(o->child(1), nullptr);
                EXPECT_FALSE(o->child(1)->activeSelf());
            } else if (tag == "camView") {
                EXPECT_NE(o->get<engine::BoxCollider>(), nullptr) << "switched off after one entry";
                EXPECT_TRUE(isTrigger(*o));
                // A second child implies a first, so this one assert covers both of the lines that
                // follow.
                ASSERT_NE(o->child(1), nullptr);
                EXPECT_FALSE(o->child(0)->activeSelf());
                EXPECT_TRUE(o->child(1)->activeSelf());
            } else if (tag == "Finish") {
                EXPECT_TRUE(isTrigger(*o));
                ASSERT_NE(o->child(1), nullptr);
                EXPECT_FALSE(o->child(0)->activeSelf());
                EXPECT_TRUE(o->child(1)->activeSelf());
            } else if (tag == "checkpoint") {
                EXPECT_TRUE(isTrigger(*o));
                // The restore pose: on the road, facing along it.
                const float at = track->path().nearestDistance(o->transform().position());
                const CenterSample s = track->path().at(at);
                // A dot product above 0.999 allows the checkpoint to be turned about 2.5° from the
                // road's direction at most.
                EXPECT_GT(glm::dot(o->transform().forward(), s.forward), 0.999f);
                // The offset from the center-line is measured along the road's own up direction,
                // so the 0.25 to 0.35 m band also holds where the road is banked or climbing.
                EXPECT_NEAR(glm::dot(o->transform().position() - s.position, s.up), 0.3f, 0.05f);
            } else if (tag == "AnimOn" || tag == "AnimChildOn") {
                EXPECT_TRUE(isTrigger(*o));
                ASSERT_NE(o->child(0), nullptr);
                const auto* animator = o->child(0)->get<engine::Animator>();
                ASSERT_NE(animator, nullptr);
                EXPECT_FALSE(animator->enabled()) << "waits for the car";
            } else if (tag == "Freez" || tag == "UnFreez" || o->name().rfind("SlowZone", 0) == 0) {
                EXPECT_TRUE(isTrigger(*o));
            } else if (o->name().rfind("KickBall", 0) == 0) {
                EXPECT_NE(o->get<engine::Rigidbody>(), nullptr);
                ASSERT_NE(o->get<engine::SphereCollider>(), nullptr);
                EXPECT_FALSE(o->get<engine::SphereCollider>()->isTrigger());
            } else if (tag == "fail") {
                // Only the box is required here, not that it is a trigger, because a fail item may
                // also be a solid body.
                EXPECT_NE(o->get<engine::BoxCollider>(), nullptr);
            }
        }
        // Every road piece is solid to drive on; the gaps have none.
        for (std::size_t i = 0; i < track->course().pieces.size(); ++i) {
            // Objects are named after the index in the piece list, and a gap still uses up its
            // index: with a gap at 3, Piece3 is absent and the next road is Piece4.
            engine::Object* piece = scene.root()->findChild("Track/Piece" + std::to_string(i));
            const bool gap = track->course().pieces[i].type == PieceType::Gap;
            EXPECT_EQ(piece == nullptr, gap) << "piece " << i;
            if (piece != nullptr) {
                EXPECT_GT(piece->get<engine::MeshCollider>()->triangleCount(), 0u);
            }
        }
    }
    // A kind found on neither level would go through the loop above unchecked, so the union has to
    // match the full list exactly.
    const std::set<std::string> every = {"start", "coin",  "noz",  "checkpoint", "camView", "finish",  "fail", "animOn",
                                         "animChildOn", "slow", "freez", "unfreez",   "kickBall", "spin", "prop"};
    EXPECT_EQ(kindsSeen, every) << "levels 1 and 2 hold every kind of item between them";
}

// A coin's pick-up volume holds still (a moving one went back into the broadphase every step)
// while its visible coin spins, and it reaches at every angle what the 1.8 m box reached only
// at some: 1.2 m out along the coin's side, a box at 0° ends at 0.9 m, one at 45° at 1.27 m.
TEST(CourseBuild, ACoinsStillVolumeReachesWhereItsSpinningBoxDidWhileOnlyTheCoinSpins) {
    ResourceScene scene(levelSettings().Levels[0]);
    engine::Object* coin = scene.root()->findChild("Items/Coin1");
    ASSERT_NE(coin, nullptr);
    engine::Object* visual = coin->findChild("Visual");
    ASSERT_NE(visual, nullptr);
    const auto* volume = coin->get<engine::CylinderCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    // Half the diagonal of the 1.8 m square: 0.9 × √2 ≈ 1.27 m, the farthest a corner of the
    // turning box came.
    EXPECT_NEAR(volume->radius(), 0.9f * std::sqrt(2.0f), 1e-4f);
    EXPECT_FLOAT_EQ(volume->height(), 1.8f);

    const glm::vec3 center = coin->transform().position();
    // The coin's own x axis in world space, so the probes lie along its side however the road
    // turns it.
    const glm::vec3 side = coin->transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    engine::Scene& s = *scene.engine().activeScene();
    // With a probe radius of 0.05 m, this ball spans 1.15 to 1.25 m and lies inside the 1.27 m
    // volume. The next spans 1.35 to 1.45 m and stays clear of it.
    Probe& edge = probeAt(s, center + side * 1.2f);
    Probe& beyond = probeAt(s, center + side * 1.4f);
    const std::uint64_t coinVersion = coin->transform().version();
    const glm::quat coinTurn = coin->transform().rotation();
    const glm::quat coinFace = visual->transform().rotation();
    scene.frames(3);  // the coin has turned about 9°: a box would end near 0.91 m along the side
    EXPECT_TRUE(edge.entered.contains(coin)) << "the edge of the spinning box's reach";
    EXPECT_FALSE(beyond.entered.contains(coin)) << "no farther than the box reached";

    scene.frames(30);
    EXPECT_EQ(coin->transform().version(), coinVersion) << "the volume's object never moves";
    EXPECT_EQ(coin->transform().rotation(), coinTurn);
    // The absolute value is taken because q and -q are the same rotation. The dot product is the
    // cosine of half the turn, so a value below 0.9999 means the coin has turned by more than
    // about 1.6°.
    EXPECT_LT(std::abs(glm::dot(visual->transform().rotation(), coinFace)), 0.9999f) << "the coin spins";
}

TEST(CourseBuild, CoinsShareOneMeshAndTheirSparklesAnother) {
    ResourceScene scene(levelSettings().Levels[0]);
    // Returns null if the object, its renderer or its mesh is absent. The results are compared as
    // pointers, so equality means one shared mesh and not two of the same shape.
    auto meshAt = [&scene](const char* path) -> const engine::Mesh* {
        engine::Object* o = scene.root()->findChild(path);
        const auto* renderer = o != nullptr ? o->get<engine::MeshRenderer>() : nullptr;
        return renderer != nullptr ? renderer->mesh.get() : nullptr;
    };
    const engine::Mesh* coin = meshAt("Items/Coin1/Visual");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(meshAt("Items/Coin2/Visual"), coin);
    EXPECT_NE(meshAt("Items/Coin1/Effect"), coin);
    EXPECT_EQ(meshAt("Items/Coin2/Effect"), meshAt("Items/Coin1/Effect"));
    EXPECT_GT(coin->triangleCount(), 0u) << "the shared mesh still has the coin's shape";
}

TEST(CourseBuild, FailZonesCatchFallsButNeverTheRoad) {
    for (int level : {1, 2}) {
        ResourceScene scene(levelSettings().Levels[static_cast<std::size_t>(level - 1)]);
        ASSERT_NE(scene.root(), nullptr);
        const CourseTrack& track = *scene.root()->get<CourseTrack>();
        engine::Object* zones = scene.root()->findChild("FailZones");
        ASSERT_NE(zones, nullptr);
        ASSERT_GT(zones->childCount(), 1u);
        for (engine::Object* zone : zones->children()) {
            EXPECT_EQ(zone->tag(), "fail");
            const auto* box = zone->get<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isTrigger());
            // Turning a world offset by the inverse rotation expresses it in the zone's own axes,
            // where the box test is three comparisons with half its size. The box is taken to be
            // centered on its object.
            const glm::quat inv = glm::inverse(zone->transform().rotation());
            // A car on the road fills 2.5 m above the surface; no zone may reach into that.
            for (const CenterSample& s : track.centerLine()) {
                for (float up : {0.0f, 1.25f, 2.5f}) {
                    const glm::vec3 local = inv * (s.position + glm::vec3(0, up, 0) - zone->transform().position());
                    const glm::vec3 half = box->size() * 0.5f;
                    // The comparisons are strict, so a point exactly on a face counts as outside.
                    // The same test is used for the gaps below, where a point must be inside.
                    const bool inside = std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
                    ASSERT_FALSE(inside) << zone->name() << " reaches the road at " << s.distance << " m";
                }
            }
        }
        // Under every jump gap a zone lies close below the flight line, so a short jump fails at once.
        for (std::size_t i = 0; i < track.course().pieces.size(); ++i) {
            if (track.course().pieces[i].type != PieceType::Gap) {
                continue;
            }
            // Spans are indexed like the pieces, gaps included, so the gap's own index finds where
            // it starts and ends along the path.
            const PieceSpan span = track.path().spans()[i];
            const CenterSample mid = track.path().at(0.5f * (span.start + span.end));
            bool caught = false;
            for (engine::Object* zone : zones->children()) {
                const glm::vec3 half = zone->get<engine::BoxCollider>()->size() * 0.5f;
                // The point tested is 12 m straight down from the middle of the gap: for a span
                // from 100 to 120 m, it lies below the path at 110 m. It is enough that one zone
                // holds it.
                const glm::vec3 local =
                    glm::inverse(zone->transform().rotation()) * (mid.position - glm::vec3(0, 12, 0) - zone->transform().position());
                caught = caught || (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z);
            }
            EXPECT_TRUE(caught) << "level " << level << " gap " << i;
        }
    }
}

TEST(Intro, FliesAndRaisesItsEndSignalOneAndAHalfSecondsBeforeItEnds) {
    ResourceScene scene(levelSettings().StartScenes[0]);
    ASSERT_NE(scene.root(), nullptr);
    auto* fly = scene.root()->get<IntroFlyover>();
    ASSERT_NE(fly, nullptr);
    engine::Object* signal = scene.root()->findChild("EndSignal");
    engine::Object* camera = scene.root()->findChild("IntroCamera");
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->get<engine::Camera>(), nullptr);
    EXPECT_FALSE(signal->activeSelf());
    // The value lives in the profile store, not in the scene, so it is cleared first; the 1 read
    // at the end must then come from this intro.
    ProfileStore::writeInt("StartGame", 0);

    // The time at which the signal is due. For a 10 s flight with a 1.5 s lead it is 8.5 s: the
    // first run stops near 8.4 s, and 12 more frames, 0.2 s, reach about 8.6 s.
    const float lead = fly->duration - IntroFlyover::kSignalLead;
    const glm::vec3 before = camera->transform().position();
    scene.frames(static_cast<int>((lead - 0.1) * 60));
    EXPECT_FALSE(signal->activeSelf()) << "not before " << lead << " s";
    EXPECT_GT(glm::length(camera->transform().position() - before), 50.0f) << "the camera flies";
    scene.frames(12);
    EXPECT_TRUE(signal->activeSelf());
    EXPECT_EQ(ProfileStore::readInt("StartGame"), 0);
    // Adds 1.6 s to the 0.1 s or so already past the signal, so the 1.5 s delay has run out with a
    // little to spare.
    scene.frames(static_cast<int>(1.6 * 60));
    EXPECT_EQ(ProfileStore::readInt("StartGame"), 1) << "the end signal tells the run controller 1.5 s later";

    // The last pose sits low behind the start line, looking down the road where the countdown shows the car.
    ResourceScene courseScene(levelSettings().Levels[0]);
    const CourseTrack& track = *courseScene.root()->get<CourseTrack>();
    const CenterSample start = track.path().at(track.startDistance());
    // The pose is worked out directly from the flight's list at its full duration, so it does not
    // depend on which frame the scene stopped at.
    const IntroPose last = IntroFlyover::poseAt(fly->poses, fly->duration);
    EXPECT_LT(glm::length(last.eye - start.position), 20.0f);
    // Above 0.9, the view direction is within about 26° of the road's direction at the start.
    EXPECT_GT(glm::dot(glm::normalize(last.look - last.eye), start.forward), 0.9f);
    // Sets the stored value back so that later tests in the process do not find a run already
    // started.
    ProfileStore::writeInt("StartGame", 0);
}

TEST(Ship, StandsInTheSeaBesideTheCourseOfTheScene) {
    engine::Log::setEcho(false);
    engine::Engine engine;
    registerCourses(engine);
    engine::Object* ship = nullptr;
    engine::Object* course = nullptr;
    // Two resources have to share one scene here, so ResourceScene does not fit. The course is
    // instantiated first and is therefore already in the scene when the ship is built.
    engine.scenes().registerScene(0, "test", [&](engine::Scene& s) {
        course = engine.resources().instantiate(levelSettings().Levels[0], s);
        ship = engine.resources().instantiate("ship", s);
    });
    engine.scenes().loadSceneNow(0);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(course, nullptr);
    const CourseTrack& track = *course->get<CourseTrack>();
    const glm::vec3 p = ship->transform().position();
    EXPECT_FLOAT_EQ(p.y, track.course().ground);
    const float at = track.path().nearestDistance(p);
    const CenterSample s = track.path().at(at);
    // Only x and z are measured, since the ship sits at ground height and the road's height above
    // it must not count towards the distance.
    const float apart = glm::length(glm::vec2(p.x - s.position.x, p.z - s.position.z));
    EXPECT_GT(apart, 30.0f) << "clear of the road";
    EXPECT_LT(apart, 120.0f) << "near enough to be seen";
}

}  // namespace
}  // namespace game
