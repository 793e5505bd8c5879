/*
 * Turns a course description into a tree of scene objects. CourseAssets keeps the description, its
 * center-line and a weak handle on the road meshes; buildCourse runs a short-lived Builder over
 * them. The Builder makes the root, sets the fog and sky, adds the road pieces and the sea, walks
 * the item list in order and ends with the automatic fail zones. Item methods share one pattern:
 * name the object, place it by the center-line, add colliders and meshes, then hand it to the
 * decorators. Materials, name counters and the running camera view number last for one build.
 */
#include "game/scenes/CourseBuilder.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/TrackMeshes.h"
#include "game/level/CrusherCycle.h"
#include "game/scenes/CourseFeel.h"
#include "game/scenes/CourseHooks.h"
#include "game/scenes/SharedMeshes.h"
#include "game/course/CourseTrack.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace game {

// The path is made from course_, not from the `course` argument, which has been moved from by
// then. This relies on course_ being declared before path_ in the class, since members are
// initialized in declaration order. A path passed in must belong to the same course, as nothing
// here compares them.
CourseAssets::CourseAssets(CourseDesc course, std::string resourceName, int firstView,
                           std::shared_ptr<const CoursePath> path)
    : course_(std::make_shared<const CourseDesc>(std::move(course))),
      path_(path != nullptr ? std::move(path) : std::make_shared<const CoursePath>(*course_)),
      resourceName_(std::move(resourceName)),
      firstView_(firstView) {}

std::shared_ptr<const std::vector<RoadMesh>> CourseAssets::roads() const {
    // Held while building, so two loads at once build the road once.
    const std::lock_guard<std::mutex> lock(roadsMutex_);
    // Only a weak pointer is kept, so this succeeds while some scene still holds the road and
    // gives null once the last holder is gone; then the road is built again.
    if (auto held = roads_.lock()) {
        return held;
    }
    auto built = std::make_shared<std::vector<RoadMesh>>();
    // Every piece gets an entry, gaps too, so an index in this list is also the index of the piece
    // in the course.
    for (std::size_t i = 0; i < course_->pieces.size(); ++i) {
        built->push_back(roadPieceMesh(*course_, *path_, static_cast<int>(i)));
    }
    // Stores a weak reference only: the returned pointer is the one owner, and a caller that drops
    // it frees the meshes at once.
    roads_ = built;
    return built;
}

namespace {

using engine::Object;
using Json = nlohmann::json;

// Keeps a scene's road meshes (and their collision triangles, for another scene of the level built
// while this one stands) exactly as long as the scene's track.
class CourseRoads : public engine::Component {
public:
    explicit CourseRoads(std::shared_ptr<const std::vector<RoadMesh>> roads) : roads(std::move(roads)) {}
    std::shared_ptr<const std::vector<RoadMesh>> roads;
};
using MaterialPtr = std::shared_ptr<engine::Material>;

// How far behind a start line its wall stands, m: room for the car's tail and a short roll back.
constexpr float kStartWallBehind = 7.0f;

struct Materials {
    MaterialPtr plain;      // vertex colors, matte
    MaterialPtr gloss;      // vertex colors, shiny (coins, cans, balls)
    MaterialPtr glow;       // vertex colors that glow (effects, markers)
    MaterialPtr glowSheet;  // translucent glow (zone walls)
    MaterialPtr glass;      // translucent, for the breakable banner
    MaterialPtr sea;
};

// Called once per Builder, so objects of one course share these instances and a change to one
// material shows on everything that uses it. The glow and see-through materials cast no shadows,
// so effects and zone walls do not darken the road.
Materials makeMaterials() {
    Materials m;
    m.plain = std::make_shared<engine::Material>(glm::vec4(1.0f), "course");
    m.gloss = std::make_shared<engine::Material>(glm::vec4(1.0f), "course gloss");
    m.gloss->gloss = 0.7f;
    m.glow = std::make_shared<engine::Material>(glm::vec4(1.0f), "course glow");
    m.glow->setColor("_EmissionColor", glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
    m.glow->castsShadows = false;
    m.glowSheet = std::make_shared<engine::Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), "course glow sheet");
    m.glowSheet->setColor("_EmissionColor", glm::vec4(0.4f, 0.4f, 0.4f, 1.0f));
    m.glowSheet->transparent = true;
    m.glowSheet->doubleSided = true;
    m.glowSheet->castsShadows = false;
    m.glass = std::make_shared<engine::Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.6f), "course glass");
    m.glass->transparent = true;
    m.glass->doubleSided = true;
    m.glass->gloss = 0.9f;
    m.glass->castsShadows = false;
    m.sea = std::make_shared<engine::Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.92f), "sea");
    m.sea->transparent = true;
    m.sea->wave = 0.35f;
    m.sea->gloss = 0.6f;
    m.sea->castsShadows = false;
    return m;
}

engine::MeshRenderer& addMesh(Object& o, std::shared_ptr<engine::Mesh> mesh, std::vector<MaterialPtr> materials,
                              bool shadows = true) {
    auto& r = o.add<engine::MeshRenderer>(std::move(mesh), std::move(materials));
    r.castShadows = shadows;
    return r;
}

// With `trigger` left at true the box only reports what enters it; passing false makes it an
// obstacle, as the start wall and solid fail items do.
engine::BoxCollider& addVolume(Object& o, const glm::vec3& size, const glm::vec3& center, bool trigger = true) {
    auto& c = o.add<engine::BoxCollider>(size, center);
    c.setTrigger(trigger);
    return c;
}

// A clip that plays once when its object is shown: effects are shown by the run code and never
// hidden again, so the clip hides them itself at its end.
void addBurst(Object& o, float seconds, float fromScale, float toScale, bool hideAtEnd) {
    engine::AnimationClip clip("burst");
    // The empty path addresses the object that carries the animation, unlike the "Body" path of
    // the prop clips, which names a child.
    clip.scale("", {{0.0f, glm::vec3(fromScale)}, {seconds, glm::vec3(toScale)}});
    if (hideAtEnd) {
        // The first key keeps the object on while it grows and the last one switches it off, so
        // showing it again can replay the burst through playOnEnable.
        clip.active("", {{0.0f, true}, {seconds, false}});
    }
    auto& a = o.add<engine::Animation>();
    a.addClip(std::move(clip));
    a.playOnEnable = "burst";
}

void addLoop(Object& o, engine::AnimationClip clip) {
    clip.loop = true;
    // Copied before the clip is moved away below, because playOnEnable still needs the name
    // afterwards.
    const std::string name = clip.name;
    auto& a = o.add<engine::Animation>();
    a.addClip(std::move(clip));
    a.playOnEnable = name;
}

// The animator clips of animated props, all acting on the prop's moving part "Body".
engine::AnimationClip propClip(const std::string& clip, const glm::vec3& rest) {
    // Position keys are absolute local positions, so each adds `rest`, the body's normal offset in
    // the prop; without it the body would jump to the prop's origin when the clip starts.
    engine::AnimationClip c(clip);
    if (clip == "leap") {
        // Forward is -z here, so going from z +12 to -12 carries the body along the prop's
        // heading. It starts 5 below its rest height, peaks 9 above it at 0.9 s and dives back to
        // 5 below at 1.8 s, nose up first and nose down at the end.
        c.position("Body", {{0.0f, rest + glm::vec3(0, -5, 12)}, {0.9f, rest + glm::vec3(0, 9, 0)},
                            {1.8f, rest + glm::vec3(0, -5, -12)}});
        c.rotation("Body", {{0.0f, {40, 0, 0}}, {0.9f, {0, 0, 0}}, {1.8f, {-45, 0, 0}}});
        c.active("Body", {{0.0f, true}, {1.8f, false}});
    } else if (clip == "raise") {
        // There is no closing key that hides or resets the body, so it stays turned by 80 degrees
        // after the clip.
        c.rotation("Body", {{0.0f, {0, 0, 0}}, {0.8f, {0, 0, -80}}});
    } else if (clip == "swing") {
        c.rotation("Body", {{0.0f, {0, 0, 0}}, {0.6f, {0, 120, 0}}, {1.2f, {0, 180, 0}}});
    } else if (clip == "launch") {
        c.position("Body", {{0.0f, rest}, {0.6f, rest + glm::vec3(0, 6, 0)}, {3.0f, rest + glm::vec3(0, 90, 0)}});
        c.rotation("Body", {{0.0f, {0, 0, 0}}, {3.0f, {0, 360, 0}}});
        c.active("Body", {{0.0f, true}, {3.0f, false}});
    } else {  // "pop"
        // Any clip name not matched above ends here. The first key equals the 0.01 scale that
        // buildAnimatedProp gives a waiting "pop" body, so nothing jumps at the start; it
        // overshoots to 1.2 and settles at 1.
        c.scale("Body", {{0.0f, glm::vec3(0.01f)}, {0.4f, glm::vec3(1.2f)}, {0.6f, glm::vec3(1.0f)}});
    }
    return c;
}

// What decorators get for objects the course adds on its own (fail zones under the road).
const Json& autoJson(const char* kind) {
    // Static, so the returned reference stays valid after the call. The "auto" entry marks a zone
    // that comes from no item in the course.
    static const Json fail = {{"kind", "fail"}, {"auto", true}};
    static const Json other = Json::object();
    return std::string_view(kind) == "fail" ? fail : other;
}

// Serves a single build: it holds references into the scene and the assets, and its counters start
// from zero, so the same course gets the same names each time.
class Builder {
public:
    Builder(engine::Scene& scene, const CourseAssets& assets, const CourseDecorators* decorators)
        : scene_(scene), assets_(assets), decorators_(decorators), course_(*assets.course()), path_(*assets.path()), m_(makeMaterials()) {}

    // The order matters in places: the root must exist before its children, and the items are
    // built in list order because the view number and the name counters depend on what came
    // before.
    Object* build(Object* parent) {
        Object& root = scene_.createObject(assets_.resourceName(), parent);
        root.add<CourseTrack>(assets_.course(), assets_.path());
        applyTheme();
        buildTrack(root);
        buildSea(root);
        Object& items = scene_.createObject("Items", &root);
        int view = assets_.firstView();
        bool hasStart = false;
        for (const ItemDesc& item : course_.items) {
            // Counted before the item is built, so a camView gets its own number. With firstView
            // at 4 the first camera view is 5, and the items after it are also built with 5 until
            // the next one.
            if (item.kind == "camView") {
                ++view;
            }
            hasStart = hasStart || item.kind == "start";
            buildItem(items, item, view);
        }
        // A course without a start item still gets one, at the default distance. It is built after
        // the listed items and carries minimal json, so the decorator receives it like any other
        // start.
        if (!hasStart) {
            ItemDesc start;
            start.kind = "start";
            start.place.at = kDefaultStartDistance;
            start.place.height = 0.3f;
            start.json = {{"kind", "start"}};
            buildItem(items, start, view);
        }
        // Turning this off drops the zone at sea level as well as the bands under the road.
        if (course_.failZones.enabled) {
            buildFailZones(root);
        }
        return &root;
    }

private:
    // Each build method calls this as its last step, so a decorator finds the item's children,
    // colliders and meshes in place.
    void decorate(std::string_view kind, Object& item, const Json& json) const {
        if (decorators_ != nullptr) {
            decorators_->decorate(kind, item, json);
        }
    }

    // A name given in the course wins and leaves the counter alone: an unnamed coin, one called
    // "Gold" and another unnamed one become Coin1, Gold and Coin2. Starts and finishes get no
    // number, and camera views use the running view number.
    std::string nameFor(const ItemDesc& item, const std::string& base, int view) {
        if (!item.name.empty()) {
            return item.name;
        }
        if (item.kind == "start" || item.kind == "finish") {
            return base;
        }
        if (item.kind == "camView") {
            return base + std::to_string(view);
        }
        // A base seen for the first time enters the map as 0 and is raised before use, so
        // numbering starts at 1.
        return base + std::to_string(++counters_[base]);
    }

    // Pose of an item that lies in the road's frame (tilted with its slope and bank).
    void placeOnRoad(Object& o, const Placement& p) {
        o.transform().setPosition(path_.placePosition(p));
        o.transform().setRotation(path_.placeRotation(p));
    }

    // Pose of an item that stands upright (props, spinning things): level, facing along the road.
    void placeUpright(Object& o, const Placement& p) {
        // An absolute placement has no distance along the road from which to take a level frame,
        // so its pose is used as given.
        if (p.absolute) {
            placeOnRoad(o, p);
            return;
        }
        const CenterSample s = path_.at(p.at);
        // The road's right vector is flattened and brought back to length 1, so that the offset is
        // a true horizontal distance. On a bank with right = (0.8, 0.6, 0) an offset of 5 moves
        // the item 5 m sideways, not 4.
        const glm::vec3 side = glm::normalize(glm::vec3(s.right.x, 0.0f, s.right.z));
        glm::vec3 pos = s.position + side * p.offset;
        // On the sea the height counts from the course's ground level, whatever the road does
        // above; otherwise it counts from the center-line, without the rise or drop of a banked
        // edge.
        pos.y = p.onSea ? course_.ground + p.height : s.position.y + p.height;
        o.transform().setPosition(pos);
        // The item's heading is added to the road's, so 0 faces along the road at that point.
        o.transform().setRotation(headingRotation(s.heading + p.heading));
    }

    Object& child(Object& parent, const char* name, const glm::vec3& local = glm::vec3(0.0f), bool active = true) {
        Object& c = scene_.createObject(name, &parent);
        c.transform().setLocalPosition(local);
        c.setActive(active);
        return c;
    }

    float widthAt(const ItemDesc& item) const {
        // Absolute items have no distance at which to look up the local width, so they use the
        // course's general one.
        return item.place.absolute ? course_.roadWidth : path_.at(item.place.at).width;
    }
    glm::vec3 sizeOr(const ItemDesc& item, const glm::vec3& fallback) const {
        // Only x decides: zero or less means that no size was given. Otherwise the item's size is
        // taken whole, y and z included.
        return item.size.x > 0.0f ? item.size : fallback;
    }

    // Writes into the scene's shared render settings, so the last course built in a scene decides
    // its fog.
    void applyTheme() {
        auto& rs = scene_.system<engine::RenderSettings>();
        // Long tracks: the far end of the course should still show through the haze.
        rs.fogStart = 250.0f;
        rs.fogEnd = 1800.0f;
        // Other themes change only the two fog distances and leave the sky, sun and ambient colors
        // as the scene has them.
        if (course_.theme == "sunset") {
            rs.skyTopColor = {0.28f, 0.32f, 0.62f};
            rs.skyHorizonColor = {0.98f, 0.66f, 0.42f};
            rs.skyBottomColor = {0.62f, 0.46f, 0.48f};
            rs.fogColor = {0.93f, 0.72f, 0.60f};
            rs.fogStart = 350.0f;
            rs.fogEnd = 2600.0f;
            rs.sunDirection = {-0.7f, -0.35f, -0.62f};
            rs.sunColor = {1.0f, 0.78f, 0.56f};
            rs.ambientSky = {0.72f, 0.62f, 0.70f};
        }
    }

    void buildTrack(Object& root) {
        Object& track = scene_.createObject("Track", &root);
        // The component takes ownership of the list and the loop reads it through a reference, so
        // the road stays alive during the build and afterwards for as long as the track object.
        const auto& roads = *track.add<CourseRoads>(assets_.roads()).roads;
        for (std::size_t i = 0; i < roads.size(); ++i) {
            const RoadMesh& road = roads[i];
            if (road.collisionIndices.empty()) {
                continue;  // a gap
            }
            // The piece's index is its number, so a gap leaves a hole in the names: if piece 1 is
            // a gap, Piece0 is followed by Piece2.
            Object& piece = scene_.createObject("Piece" + std::to_string(i), &track);
            addMesh(piece, road.visual, {m_.plain});
            // Collision has its own vertices and triangles, apart from the visual mesh, so
            // changing how the road looks does not change how it drives.
            piece.add<engine::MeshCollider>().setMesh(road.collisionVertices, road.collisionIndices);
        }
    }

    void buildSea(Object& root) {
        Object& scenery = scene_.createObject("Scenery", &root);
        // Starting from reversed extremes lets the first sample set both corners. Only x and z are
        // used below, since the height comes from the ground level.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const CenterSample& s : path_.samples()) {
            lo = glm::min(lo, s.position);
            hi = glm::max(hi, s.position);
        }
        const glm::vec3 center = 0.5f * (lo + hi);
        // The longer horizontal side sizes the water in both directions. A track spanning 1000 by
        // 400 asks for a sheet of 10000, which reaches far past both ends.
        const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
        Object& sea = scene_.createObject("Sea", &scenery);
        sea.transform().setPosition({center.x, course_.ground, center.z});
        // Made at its first draw: a run that never draws never pays for its 51 200 triangles.
        auto water = engine::Mesh::later("water", [size = extent + 9000.0f] { return waterMesh(size, 160); });
        addMesh(sea, std::move(water), {m_.sea}, false);
    }

    // Lays one large zone at sea level, then goes along the road in 40 m steps and hangs a level
    // box under each step, leaving out those that sit too low or that another part of the road
    // passes through.
    void buildFailZones(Object& root) {
        Object& zones = scene_.createObject("FailZones", &root);
        const auto& samples = path_.samples();
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const CenterSample& s : samples) {
            lo = glm::min(lo, s.position);
            hi = glm::max(hi, s.position);
        }
        // The sea catches everything that falls; the bands below the road catch it sooner.
        Object& sea = scene_.createObject("Sea", &zones);
        sea.setTag("fail");
        const glm::vec3 center = 0.5f * (lo + hi);
        sea.transform().setPosition({center.x, course_.ground - 4.0f, center.z});
        // The box is 11 high and centered 4 below the ground level, so it reaches from 1.5 above
        // it to 9.5 below. The extra 1200 gives 600 on each side of the center-line's extent.
        addVolume(sea, {hi.x - lo.x + 1200.0f, 11.0f, hi.z - lo.z + 1200.0f}, glm::vec3(0.0f));
        decorate("fail", sea, autoJson("fail"));

        const float chunk = 40.0f;
        const float below = course_.failZones.below;
        const float margin = course_.failZones.margin;
        const float depth = 6.0f;
        int n = 0;
        // The half metre avoids a tiny last zone: at a length of 80.3 the steps start at 0 and 40,
        // and the 0.3 m left over is covered by the overlap of the zone before it.
        for (float d0 = 0.0f; d0 < path_.length() - 0.5f; d0 += chunk) {
            const float d1 = std::min(d0 + chunk, path_.length());
            const CenterSample a = path_.at(d0), b = path_.at(d1);
            float minY = std::numeric_limits<float>::max();
            float maxW = 0.0f;
            // The band is level and straight while the road may dip and widen, so the lowest point
            // and the greatest width within the step decide where it lies and how wide it is.
            for (std::size_t i = path_.indexAt(d0); i < samples.size() && samples[i].distance <= d1; ++i) {
                minY = std::min(minY, samples[i].position.y);
                maxW = std::max(maxW, samples[i].width);
            }
            const float top = minY - below;
            // With the ground at 0 and `below` at 5, the band's bottom is minY - 11, so a step
            // whose lowest point is under 12 gets no band of its own.
            if (top - depth < course_.ground + 1.0f) {
                continue;  // low road: the sea zone is near enough
            }
            const glm::vec3 mid = 0.5f * (a.position + b.position);
            glm::vec3 along = b.position - a.position;
            // Flattened so that the length is measured over the ground. The 6 added below reaches
            // 3 m past each end, so neighbouring bands overlap and leave no slit between them.
            along.y = 0.0f;
            const float len = glm::length(along) + 6.0f;
            // Heading 0 looks along -z and 90 along +x, hence the swapped arguments and the minus
            // sign.
            const float heading = glm::degrees(std::atan2(along.x, -along.z));
            const glm::quat rot = headingRotation(heading);
            const glm::vec3 size(maxW + 2.0f * margin, depth, len);
            const glm::vec3 centerZone(mid.x, top - depth * 0.5f, mid.z);
            // Another stretch of road passing through the band would fail a car driving on it.
            const glm::quat inv = glm::inverse(rot);
            bool blocked = false;
            for (const CenterSample& s : samples) {
                // Samples of the road the band belongs to, and of its approaches, do not count as
                // crossing it: for the step from 80 to 120 everything between 20 and 180 is passed
                // over.
                if (s.distance > d0 - 60.0f && s.distance < d1 + 60.0f) {
                    continue;
                }
                const glm::vec3 local = inv * (s.position - centerZone);
                // Half the other road's width is added on both axes, as it may cross in any
                // direction. In height, a band from 14 to 20 is blocked by road lying between 11
                // and 21.5, which leaves room for a car above the deck.
                if (std::abs(local.x) < size.x * 0.5f + s.width * 0.5f + 2.0f &&
                    std::abs(local.z) < size.z * 0.5f + s.width * 0.5f + 2.0f && s.position.y + 3.0f > top - depth &&
                    s.position.y - 1.5f < top) {
                    blocked = true;
                    break;
                }
            }
            // The whole band is dropped, not shortened; a car falling here goes on to the zone at
            // sea level.
            if (blocked) {
                continue;
            }
            // Counts only the zones really made, so these names run without holes, unlike the road
            // pieces.
            Object& zone = scene_.createObject("Below" + std::to_string(++n), &zones);
            zone.setTag("fail");
            zone.transform().setPosition(centerZone);
            zone.transform().setRotation(rot);
            addVolume(zone, size, glm::vec3(0.0f));
            decorate("fail", zone, autoJson("fail"));
        }
    }

    // An item on the road whose trigger volume of `size` (centered `center` above it) the car drives into.
    Object& roadTrigger(Object& items, const ItemDesc& item, const std::string& name, const std::string& tag,
                        const glm::vec3& size, const glm::vec3& center) {
        Object& o = scene_.createObject(name, &items);
        o.setTag(tag);
        placeOnRoad(o, item.place);
        // `center` is in the object's own frame, so on a sloped or banked road the volume leans
        // with the deck.
        addVolume(o, size, center);
        return o;
    }

    // Kinds that share a method are told apart again inside it. A kind not listed here builds
    // nothing and gives no message, so a new kind needs a branch.
    void buildItem(Object& items, const ItemDesc& item, int view) {
        const std::string& k = item.kind;
        if (k == "start") {
            buildStart(items, item, view);
        } else if (k == "coin") {
            buildCoin(items, item, view);
        } else if (k == "noz") {
            buildNitro(items, item, view);
        } else if (k == "checkpoint") {
            buildCheckpoint(items, item, view);
        } else if (k == "camView") {
            buildCamView(items, item, view);
        } else if (k == "finish") {
            buildFinish(items, item, view);
        } else if (k == "fail") {
            buildFail(items, item, view);
        } else if (k == "animOn" || k == "animChildOn") {
            buildAnimatedProp(items, item, view);
        } else if (k == "slow") {
            buildSlowZone(items, item, view);
        } else if (k == "freez" || k == "unfreez") {
            buildRotationLock(items, item, view);
        } else if (k == "kickBall") {
            buildKickBall(items, item, view);
        } else if (k == "spin") {
            buildSpin(items, item, view);
        } else if (k == "prop") {
            buildProp(items, item, view);
        }
    }

    void buildStart(Object& items, const ItemDesc& item, int view) {
        Object& o = scene_.createObject(nameFor(item, "Start", view), &items);
        placeOnRoad(o, item.place);
        // Takes the item's height off again, so the line is painted at deck level while the start
        // itself keeps its height above the road.
        Object& line = child(o, "Line", glm::vec3(0.0f, -item.place.height, 0.0f));
        // Only used for what the sample says about the road here, such as its width; its position
        // and axes are overwritten below. An absolute start borrows the nearest point of the road.
        CenterSample at = item.place.absolute ? path_.at(path_.nearestDistance(item.place.position))
                                              : path_.at(item.place.at);
        // The line mesh is built in the road's frame at the origin, then placed by its object.
        at.position = glm::vec3(0.0f);
        at.forward = {0, 0, -1};
        at.right = {1, 0, 0};
        at.up = {0, 1, 0};
        addMesh(line, startLineMesh(at), {m_.plain}, false);
        buildStartWall(items, item, view);
        decorate("start", o, item.json);
    }

    // A low striped wall across the road a few metres behind the start: a car that reverses off
    // the line stops against it instead of dropping off the deck's end. Low, so cameras see over it.
    void buildStartWall(Object& items, const ItemDesc& item, int view) {
        // Without a distance along the road there is no "behind" to step back to.
        if (item.place.absolute) {
            return;
        }
        // The wall moves back along the road but not past its beginning: a start at 20 puts it at
        // 13, and a start at 5 would give -2 and is held at 0.25. The offset is cleared so that it
        // stands across the middle.
        Placement where = item.place;
        where.at = std::max(0.25f, item.place.at - kStartWallBehind);
        where.offset = 0.0f;
        // The width is read at the wall's own place, not at the start line, and extends half a
        // metre past each edge. Half of the height then becomes the placement height, so the
        // wall's foot rests on the deck.
        const glm::vec3 size{path_.at(where.at).width + 1.0f, 1.1f, 0.5f};
        where.height = size.y * 0.5f;
        Object& wall = scene_.createObject(nameFor(item, "StartWall", view), &items);
        placeOnRoad(wall, where);
        addVolume(wall, size, glm::vec3(0.0f), false);
        addMesh(wall, obstacleMesh("block", size), {m_.plain});
    }

    void buildCoin(Object& items, const ItemDesc& item, int view) {
        Object& o = scene_.createObject(nameFor(item, "Coin", view), &items);
        o.setTag("coin");
        placeOnRoad(o, item.place);
        // The pick-up volume stays still (a moving one goes back into the broadphase every step):
        // the upright cylinder the item's box would sweep spinning, so the reach is the same at
        // every angle. Only the visible coin spins.
        const glm::vec3 size = sizeOr(item, {1.8f, 1.8f, 1.8f});
        o.add<engine::CylinderCollider>(engine::CylinderCollider::sweptRadius(size), size.y).setTrigger(true);
        // Created hidden: the burst plays when the object is switched on, so showing it is all the
        // run code has to do.
        Object& fx = child(o, "Effect", glm::vec3(0.0f), false);
        addMesh(fx, shared_.get("coin sparkle", [] { return sparkleMesh(0.9f, engine::rgb(255, 220, 80)); }),
                {m_.glow}, false);
        // Small and quick: gone before the follow camera, 7 m behind, reaches the coin.
        addBurst(fx, 0.2f, 0.3f, 0.6f, true);
        Object& visual = child(o, "Visual");
        addMesh(visual, shared_.get("coin", [] { return coinMesh(0.6f); }), {m_.gloss});
        engine::AnimationClip spin("spin");
        // The last key is one full turn on from the first, so the loop repeats without a visible
        // jump, at 180 degrees a second.
        spin.rotation("", {{0.0f, {0, 0, 0}}, {2.0f, {0, 360, 0}}});
        addLoop(visual, std::move(spin));
        decorate("coin", o, item.json);
    }

    void buildNitro(Object& items, const ItemDesc& item, int view) {
        // The default box reaches from 0.1 below the item's origin to 2.5 above it. A size from
        // the course replaces the box's dimensions but not its 1.2 center height.
        Object& o = roadTrigger(items, item, nameFor(item, "Nitro", view),
                                "noz", sizeOr(item, {2.6f, 2.6f, 2.6f}), {0.0f, 1.2f, 0.0f});
        Object& can = child(o, "Can");
        addMesh(can, shared_.get("nitro can", [] { return nitroCanMesh(1.4f); }), {m_.gloss});
        engine::AnimationClip turn("turn");
        turn.rotation("", {{0.0f, {0, 0, 0}}, {3.0f, {0, 360, 0}}});
        addLoop(can, std::move(turn));
        Object& fx = child(o, "Effect", {0.0f, 1.0f, 0.0f}, false);
        addMesh(fx, shared_.get("nitro sparkle", [] { return sparkleMesh(1.3f, engine::rgb(60, 150, 255)); }),
                {m_.glow}, false);
        addBurst(fx, 0.5f, 0.5f, 3.0f, true);
        decorate("noz", o, item.json);
    }

    void buildCheckpoint(Object& items, const ItemDesc& item, int view) {
        const float width = widthAt(item);
        // By default the volume is half a metre wider than the road on each side and starts 0.3
        // below the item's origin, so a car hugging the edge still passes through it.
        Object& o = roadTrigger(items, item, nameFor(item, "Checkpoint", view),
                                "checkpoint", sizeOr(item, {width + 1.0f, 6.0f, 3.0f}), {0.0f, 2.7f, 0.0f});
        Object& marker = child(o, "Marker", {0.0f, 7.4f, 0.0f});
        addMesh(marker, shared_.get("marker", [] { return markerMesh(1.8f); }), {m_.glow}, false);
        // Lowered by the item's height so that the arch stands on the deck; the marker above keeps
        // its distance from the item's origin.
        Object& arch = child(o, "Arch", {0.0f, -item.place.height, 0.0f});
        addMesh(arch, checkpointArchMesh(width), {m_.plain, m_.glow});
        decorate("checkpoint", o, item.json);
    }

    void buildCamView(Object& items, const ItemDesc& item, int view) {
        const float width = widthAt(item);
        Object& o = roadTrigger(items, item, nameFor(item, "CamView", view),
                                "camView", sizeOr(item, {width + 1.0f, 8.0f, 4.0f}), {0.0f, 3.7f, 0.0f});
        Object& stunt = child(o, "Stunt", glm::vec3(0.0f), false);
        // The last argument follows from the view number, 38 for view 5, so views differ from one
        // another while each looks the same on every build.
        addMesh(stunt, effectMesh(item.effect, width, static_cast<unsigned>(view * 7 + 3)), {m_.glow}, false);
        // Not hidden at the end: the stunt effect stays at full size once shown.
        addBurst(stunt, 0.6f, 0.6f, 1.0f, false);
        Object& banner = child(o, "Banner", {0.0f, -item.place.height, 0.0f});
        const bool glass = item.effect == "glass";
        addMesh(banner, bannerMesh(width, 8.5f, glass), {m_.plain, glass ? m_.glass : m_.plain});
        decorate("camView", o, item.json);
    }

    void buildFinish(Object& items, const ItemDesc& item, int view) {
        const float width = widthAt(item);
        Object& o = roadTrigger(items, item, nameFor(item, "Finish", view),
                                "Finish", sizeOr(item, {width + 1.0f, 8.0f, 3.0f}), {0.0f, 4.0f, 0.0f});
        Object& party = child(o, "Celebration", glm::vec3(0.0f), false);
        addMesh(party, effectMesh("fireworks", width + 10.0f, 91), {m_.glow}, false);
        addBurst(party, 0.8f, 0.3f, 1.0f, false);
        // A child of the hidden Celebration, so showing that one object brings the confetti along,
        // growing with it.
        Object& confetti = child(party, "Confetti");
        addMesh(confetti, effectMesh("confetti", width, 17), {m_.glow}, false);
        engine::AnimationClip fall("fall");
        // Falls 6 units in 2.5 s and starts over from the top for as long as the celebration is
        // shown.
        fall.position("", {{0.0f, {0, 4, 0}}, {2.5f, {0, -2, 0}}});
        addLoop(confetti, std::move(fall));
        Object& tape = child(o, "Tape");
        addMesh(tape, tapeMesh(width), {m_.plain});
        Object& arch = child(o, "Arch");
        addMesh(arch, finishArchMesh(width), {m_.plain, m_.plain});
        decorate("finish", o, item.json);
    }

    void buildFail(Object& items, const ItemDesc& item, int view) {
        Object& o = scene_.createObject(nameFor(item, "Fail", view), &items);
        o.setTag("fail");
        placeOnRoad(o, item.place);
        // A solid item becomes an obstacle the car hits, any other a volume it drives into. There
        // is no fallback size here, so the course must give one.
        addVolume(o, item.size, glm::vec3(0.0f), !item.solid);
        // The model "none" leaves the zone invisible but still working.
        if (item.model != "none") {
            addMesh(o, obstacleMesh(item.model, item.size), {m_.plain});
        }
        // Only solid crushers move; one built as a trigger stays where it was placed.
        if (item.model == "crusher" && item.solid) {
            makeCrusherMove(o, item);
        }
        decorate("fail", o, item.json);
    }

    // A solid crusher rises, warns with its lamps and presses onto the road again; crushers along
    // a row start at different points of the cycle so they take turns.
    void makeCrusherMove(Object& o, const ItemDesc& item) {
        auto& body = o.add<engine::Rigidbody>(2000.0f);
        // Kinematic: the cycle sets where the crusher is, and neither gravity nor a car's push can
        // shift it.
        body.setKinematic(true);
        body.setUseGravity(false);
        Object& lamp = child(o, "Lamp");
        addMesh(lamp, crusherLampMesh(item.size), {m_.glow}, false);
        auto& cycle = o.add<CrusherCycle>();
        // A plain pointer that does not own the lamp; the lamp is a child of the same object and
        // so is there for the cycle to use.
        cycle.lamp = &lamp;
        // Crushers with index 0, 1 and 2 start 0, 2.3 and 4.6 into the cycle.
        cycle.phaseOffset = 2.3f * static_cast<float>(item.index);
        addCrusherWarning(o, cycle);
    }

    void buildAnimatedProp(Object& items, const ItemDesc& item, int view) {
        const std::string& k = item.kind;
        const float width = widthAt(item);
        const bool childKind = k == "animChildOn";
        const std::string tag = childKind ? "AnimChildOn" : "AnimOn";
        Object& o = roadTrigger(items, item, nameFor(item, tag, view), tag, sizeOr(item, {width + 1.0f, 6.0f, 3.0f}),
                                {0.0f, 3.0f, 0.0f});
        Object& prop = child(o, "Prop");
        // The prop stands further along the road than the trigger that starts it, so the player
        // sees it move: a trigger at 100 with propAhead 30 puts it at 130. The clamp keeps it on
        // the course near either end.
        Placement where;
        where.at = item.place.absolute ? path_.nearestDistance(item.place.position) : item.place.at;
        where.at = std::clamp(where.at + item.propAhead, 0.0f, path_.length());
        where.offset = item.propOffset;
        where.onSea = item.propOnSea;
        // Sets a world pose, so the prop stands level although its parent trigger is tilted with
        // the road.
        placeUpright(prop, where);
        const AnimatedPropMeshes meshes = animatedPropMeshes(item.model);
        if (meshes.base) {
            addMesh(prop, meshes.base, {m_.plain});
        }
        // The name must stay "Body", since the keys in propClip find the part by it, and its
        // offset is the same one passed there as the rest position.
        Object& body = child(prop, "Body", meshes.bodyOffset);
        addMesh(body, meshes.body, {m_.gloss});
        // Until the car passes, the dolphin waits under the sea and a sign is folded away.
        if (item.clip == "leap") {
            body.setActive(false);
        } else if (item.clip == "pop") {
            body.transform().setLocalScale(glm::vec3(0.01f));
        }
        auto& animator = prop.add<engine::Animator>();
        animator.addClip(propClip(item.clip, meshes.bodyOffset));
        animator.defaultClip = item.clip;
        // Starts switched off, so the prop waits in its first state until it is enabled.
        animator.setEnabled(false);
        decorate(childKind ? "animChildOn" : "animOn", o, item.json);
    }

    void buildSlowZone(Object& items, const ItemDesc& item, int view) {
        const float width = widthAt(item);
        Object& o = scene_.createObject(nameFor(item, "SlowZone", view), &items);
        placeOnRoad(o, item.place);
        const glm::vec3 size = sizeOr(item, {width, 6.0f, 12.0f});
        // Half the height as the center puts the volume's bottom at the item's origin for any
        // size: 6 high gives a center at 3.
        addVolume(o, size, {0.0f, size.y * 0.5f, 0.0f});
        Object& glow = child(o, "Glow");
        addMesh(glow, zoneGlowMesh(size, glm::vec4(0.35f, 0.6f, 1.0f, 1.0f)), {m_.glowSheet}, false);
        decorate("slow", o, item.json);
    }

    void buildRotationLock(Object& items, const ItemDesc& item, int view) {
        const std::string& k = item.kind;
        const float width = widthAt(item);
        // One method serves both kinds: this flag picks the name, tag, arrow color and decorator
        // kind, which must stay matched.
        const bool lock = k == "freez";
        Object& o = scene_.createObject(nameFor(item, lock ? "Freez" : "UnFreez", view), &items);
        o.setTag(lock ? "Freez" : "UnFreez");
        placeOnRoad(o, item.place);
        const glm::vec3 size = sizeOr(item, {width, 5.0f, 4.0f});
        addVolume(o, size, {0.0f, size.y * 0.5f, 0.0f});
        Object& marks = child(o, "Arrows");
        addMesh(marks, roadArrowsMesh(width, lock ? engine::rgb(80, 220, 255) : engine::rgb(120, 255, 140)),
                {m_.glow}, false);
        decorate(lock ? "freez" : "unfreez", o, item.json);
    }

    void buildKickBall(Object& items, const ItemDesc& item, int view) {
        Object& o = scene_.createObject(nameFor(item, "KickBall", view), &items);
        // Level rather than tilted with the road, because the ball is a free body that physics
        // moves from here on.
        placeUpright(o, item.place);
        auto& body = o.add<engine::Rigidbody>(item.mass);
        body.setDrag(0.05f);
        body.setAngularDrag(0.2f);
        // Collider and mesh get the same radius, so the ball is hit where it is seen.
        o.add<engine::SphereCollider>(item.radius);
        addMesh(o, ballMesh(item.radius), {m_.gloss});
        decorate("kickBall", o, item.json);
    }

    void buildSpin(Object& items, const ItemDesc& item, int view) {
        // Asked for once and reused, because each call to nameFor can raise the counter; stand and
        // rotor thus share a number, as in Spin1Stand and Spin1.
        const std::string name = nameFor(item, "Spin", view);
        const SpinPropMeshes meshes = spinPropMeshes(item.model);
        // The radius serves as a scale factor here, and zero or less means the model's own size.
        const glm::vec3 scale(item.radius > 0.0f ? item.radius : 1.0f);
        if (meshes.stand) {
            // Placed beside the rotor in the tree, not above or below it, so that turning the
            // rotor leaves the stand still.
            Object& stand = scene_.createObject(name + "Stand", &items);
            placeUpright(stand, item.place);
            stand.transform().setLocalScale(scale);
            addMesh(stand, meshes.stand, {m_.plain});
        }
        Object& o = scene_.createObject(name, &items);
        placeUpright(o, item.place);
        o.transform().setLocalScale(scale);
        addMesh(o, meshes.rotor, {m_.gloss});
        decorate("spin", o, item.json);
    }

    void buildProp(Object& items, const ItemDesc& item, int view) {
        std::string base = item.model;
        // Makes "rock" into names such as Rock1. The cast is needed because toupper is undefined
        // for negative character values.
        base[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])));
        Object& o = scene_.createObject(nameFor(item, base, view), &items);
        placeUpright(o, item.place);
        const float scale = item.radius > 0.0f ? item.radius : 1.0f;
        // Read after nameFor has raised the counter: index 2 and the third unnamed prop of its
        // model give 29. Calling it earlier would change the look of existing courses.
        const unsigned seed = static_cast<unsigned>(item.index * 13 + counters_[base]);
        std::shared_ptr<engine::Mesh> mesh;
        if (item.model == "island") {
            // The scale goes into the mesh's first measure only and the second stays at 6, so a
            // larger island is not stretched by the object's scale as the other props are.
            mesh = islandMesh(18.0f * scale, 6.0f, seed);
        } else if (auto own = sceneryMesh(item.model, seed)) {
            mesh = own;
            o.transform().setLocalScale(glm::vec3(scale));
        } else {
            // Reached when sceneryMesh has nothing for the model. A name that is not in this table
            // falls back to a rock.
            static const std::map<std::string, PropKind, std::less<>> kinds = {
                {"rock", PropKind::Rock},         {"pine", PropKind::PineTree},
                {"tree", PropKind::RoundTree},    {"cone", PropKind::Cone},
                {"flag", PropKind::Flag},         {"building", PropKind::Building},
                {"crate", PropKind::Crate},       {"tyres", PropKind::Tyres}};
            const auto it = kinds.find(item.model);
            mesh = propMesh(it != kinds.end() ? it->second : PropKind::Rock, seed);
            o.transform().setLocalScale(glm::vec3(scale));
        }
        addMesh(o, mesh, {m_.plain});
        if (item.solid) {
            // The bounds are the mesh's own, before scaling; the box sits on the scaled object, so
            // the scale must not be multiplied in here as well.
            const engine::Bounds& b = mesh->bounds();
            o.add<engine::BoxCollider>(b.size(), b.center());
        }
        decorate("prop", o, item.json);
    }

    engine::Scene& scene_;
    // A reference, as are course_ and path_ taken from it, so the assets must outlive the build.
    const CourseAssets& assets_;
    const CourseDecorators* decorators_;
    const CourseDesc& course_;
    const CoursePath& path_;
    Materials m_;
    SharedMeshes shared_;
    // How many names have been handed out for each base; buildProp also uses it to vary its
    // meshes.
    std::map<std::string, int> counters_;
};

}  // namespace

Object* buildCourse(engine::Scene& scene, Object* parent, const CourseAssets& assets,
                    const CourseDecorators* decorators) {
    // The Builder is gone once this returns, while the objects belong to the scene and the road
    // meshes to its track.
    return Builder(scene, assets, decorators).build(parent);
}

}  // namespace game
